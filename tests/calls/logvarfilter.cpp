// Random calls of logvarfilter, inside its limits.
#include "calls.h"

namespace th {

Generator logvarfilter_calls()
{
    // Residuals, parameters, back-cast, p, o, q, m, T.
    return {"logvarfilter", [](Rng &g) -> RandomCall {
                const int p = g.integer(-1, 3), o = g.integer(-1, 3), q = g.integer(-1, 3);
                const Range r = range(g, {p, o, q});
                return {1, args(column(vec(g, r.M, -3, 3)), column(vec(g, 1 + pos(p) + pos(o) + pos(q), -0.3, 0.3)),
                                scalar(g.uniform(-2, 2)), scalar(p), scalar(o), scalar(q), scalar(r.m), scalar(r.T))};
            }};
}

}  // namespace th
