#include "bench.h"

namespace bench {

// Unpacking at n = 2000, against trilpack's memcpy floor.
void trilunpack_bench()
{
    const int n = 2000, L = n * (n + 1) / 2;
    add_call("trilunpack/n=2000", L, [L] { return Call{"trilunpack", 1, args(column(data(L, 9)))}; });
}

}  // namespace bench
