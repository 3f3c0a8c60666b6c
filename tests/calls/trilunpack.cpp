// Random calls of trilunpack, inside its limits.
#include "calls.h"

namespace th {

Generator trilunpack_calls()
{
    return {"trilunpack", [](Rng &g) -> RandomCall {
                const int M = g.integer(0, 80);
                return {1, args(column(vec(g, M, -5, 5)))};
            }};
}

}  // namespace th
