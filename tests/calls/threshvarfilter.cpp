// Random calls of threshvarfilter, inside its limits.
#include "calls.h"

namespace th {

// Draws three orders and a range that fits them, and packs all the coefficients into one column.
Generator threshvarfilter_calls()
{
    return {"threshvarfilter", [](Rng &g) -> RandomCall {
                const int p = g.integer(-1, 3), o = g.integer(-1, 3), q = g.integer(-1, 3);
                const Range r = range(g, {p, o, q});
                // The first series is a row and the second a column, both of length M.
                return {1, args(make(1, r.M, vec(g, r.M, 0, 4)), column(vec(g, r.M, -2, 2)),
                                column(vec(g, 1 + pos(p) + pos(o) + pos(q), -0.3, 0.4)), scalar(g.uniform(0.1, 2)),
                                scalar(p), scalar(o), scalar(q), scalar(r.m), scalar(r.T))};
            }};
}

}  // namespace th
