#include <cstring>

#include "bench.h"

namespace bench {

// Packing at n = 2000: bytes moved against memcpy of the same bytes.
void trilpack_bench()
{
    const int n = 2000, L = n * (n + 1) / 2;
    add_call("trilpack/n=2000", L, [n] { return Call{"trilpack", 1, args(make(n, n, data(n * n, 9)))}; });
    steps("floor/memcpy/n=2000", L);
    benchmark::RegisterBenchmark("floor/memcpy/n=2000", [L](benchmark::State &state) {
        Vec from = data(L, 9), to(L);
        for (auto _ : state) {
            std::memcpy(to.data(), from.data(), sizeof(double) * L);
            benchmark::DoNotOptimize(to.data());
            benchmark::ClobberMemory();
        }
    });
}

}  // namespace bench
