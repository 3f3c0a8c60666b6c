// Random calls of trilpack, inside its limits.
#include "calls.h"

namespace th {

Generator trilpack_calls()
{
    return {"trilpack", [](Rng &g) -> RandomCall {
                const int n = g.integer(0, 12);
                return {1, args(make(n, n, vec(g, n * n, -5, 5)))};
            }};
}

}  // namespace th
