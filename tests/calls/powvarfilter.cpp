// Random calls of powvarfilter, inside its limits.
#include "calls.h"

namespace th {

Generator powvarfilter_calls()
{
    return {"powvarfilter",
            [](Rng &g) -> RandomCall {
                const int p = g.integer(-1, 3), o = g.integer(-1, 3), q = g.integer(-1, 3);
                const Range r = range(g, {p, o, q});
                const double lambda = g.integer(0, 1) ? 2.0 : g.uniform(0.5, 2.5);
                const double nu = g.integer(0, 1) ? 2.0 : g.uniform(0.5, 2.5);
                return {g.integer(0, 1), args(column(vec(g, r.M, 0, 3)), column(vec(g, r.M, 0, 3)),
                                              column(vec(g, 1 + pos(p) + pos(o) + pos(q), 0, 0.3)), scalar(lambda),
                                              scalar(nu), empty(), scalar(p), scalar(o), scalar(q), scalar(r.m),
                                              scalar(std::max(r.T, r.m)), scalar(g.uniform(0.2, 2)))};
            },
            // The output's length T is a scalar: a long series is a long computation.
            [](const Args &in) { return in.a.size() > 10 && mxGetScalar(in.a[10].get()) > 1e6; }};
}

}  // namespace th
