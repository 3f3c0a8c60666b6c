// Random calls of innovfilter, inside its limits.
#include "calls.h"

namespace th {

Generator innovfilter_calls()
{
    return {"innovfilter", [](Rng &g) -> RandomCall {
                const int q = g.integer(-1, 4);
                const Range r = range(g, {q});
                return {g.integer(1, 2),
                        args(column(vec(g, r.M, -3, 3)), column(vec(g, pos(q), -0.9, 0.9)), scalar(q), scalar(r.T))};
            }};
}

}  // namespace th
