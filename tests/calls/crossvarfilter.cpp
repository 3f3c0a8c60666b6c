// Random calls of crossvarfilter, inside its limits.
#include "calls.h"

namespace th {

// Draws P and K first and derives the shapes of the matrix and the vectors from them, so that the
// inputs of one call agree.
Generator crossvarfilter_calls()
{
    return {"crossvarfilter", [](Rng &g) -> RandomCall {
                const int P = g.integer(-1, 3), K = g.integer(-1, 4);
                const int N = std::max(K, 0) + g.integer(0, 1);
                const Range r = range(g, {P});
                // P = 2 and K = 3 give 18 values; a negative P or K gives none.
                const int c = pos(P) * pos(K) * pos(K);
                return {1, args(make(r.M, N, vec(g, r.M * N, 0, 3)), column(vec(g, pos(K), 0, 1)),
                                column(vec(g, c, -0.2, 0.3)), column(vec(g, c, -0.2, 0.3)), scalar(r.m), scalar(K),
                                empty(), scalar(P), scalar(g.uniform(-9, 9)), column(vec(g, pos(K), 0, 2)))};
            }};
}

}  // namespace th
