// Random calls of riskpremfilter, inside its limits.
#include "calls.h"

namespace th {

// Draws three orders, then a range that fits them all, and gives each order its own coefficient
// column.
Generator riskpremfilter_calls()
{
    return {"riskpremfilter", [](Rng &g) -> RandomCall {
                const int n = g.integer(-1, 3), p = g.integer(-1, 3), q = g.integer(-1, 3);
                const Range r = range(g, {n, p, q});
                // Lengths go through pos but the order scalars do not: n = -1 comes with no
                // coefficients and is still passed as -1.
                return {g.integer(1, 3), args(column(vec(g, r.M, -3, 3)), column({7.0}), scalar(g.uniform(-2, 2)),
                                              column(vec(g, pos(n), -0.5, 0.5)), scalar(g.uniform(0.01, 0.5)),
                                              scalar(g.uniform(-0.5, 0.5)), column(vec(g, pos(p), 0, 0.3)),
                                              column(vec(g, pos(q), 0, 0.3)), scalar(r.m), scalar(n), scalar(p),
                                              scalar(q), scalar(r.T))};
            }};
}

}  // namespace th
