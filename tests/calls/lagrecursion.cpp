// Random calls of lagrecursion, inside its limits.
#include "calls.h"

namespace th {

Generator lagrecursion_calls()
{
    return {"lagrecursion", [](Rng &g) -> RandomCall {
                const int M = g.integer(0, 40), N = g.integer(0, 6), p = g.integer(-1, 5);
                return {1, args(make(M, N, vec(g, M * N, -2, 2)), make(pos(p), N, vec(g, pos(p) * N, -0.6, 0.6)),
                                scalar(p), scalar(g.uniform(-9, 9)))};
            }};
}

}  // namespace th
