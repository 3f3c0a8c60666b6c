// Random calls of linvarfilter, inside its limits.
#include "calls.h"

namespace th {

// Draws two orders, then a range that fits both, and sizes the inputs from these.
Generator linvarfilter_calls()
{
    return {"linvarfilter", [](Rng &g) -> RandomCall {
                const int p = g.integer(-1, 3), q = g.integer(-1, 3);
                const Range r = range(g, {p, q});
                // The parameters number 1 + pos(p) + pos(q): p = -1, q = 2 gives 3.
                return {1, args(column(vec(g, r.M, -3, 3)), column(vec(g, 1 + pos(p) + pos(q), 0, 0.4)),
                                scalar(g.uniform(0.1, 2)), scalar(p), scalar(q), scalar(r.m), scalar(r.T))};
            }};
}

}  // namespace th
