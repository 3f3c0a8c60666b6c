/*
 * Times the varderiv module at orders 1 and 2, each beside a floor that runs one linear recursion
 * per output column.
 */
#include "bench.h"

namespace bench {

void varderiv_bench()
{
    for (int q : {1, 2}) {
        const std::string o = std::to_string(q);
        family(
            "varderiv", "p=q=" + o,
            [q](int T) {
                Vec beta = q == 1 ? Vec{0.85} : Vec{0.5, 0.35};
                return Call{"varderiv", 3,
                            args(column(beta), scalar(q), scalar(q), column(data(T, 1)), column(data(T, 2, 0.1, 2)),
                                 scalar(q), scalar(T), scalar(0.5))};
            },
            "the loads of the series and the column writes");
        // 1 + 2q columns, each a chain like the linear one.
        const std::string floor = "floor/varderiv/p=q=" + o + "/T=1e6";
        steps(floor, kBig);
        const double *e = floor_e().data();
        // The benchmark runs after this function has returned, so e and q are captured by value.
        benchmark::RegisterBenchmark(floor.c_str(), [e, q](benchmark::State &state) {
            Vec out(kBig);
            for (auto _ : state) {
                // 3 columns for q = 1 and 5 for q = 2, all written over the same buffer.
                for (int c = 0; c < 1 + 2 * q; ++c) {
                    // Each column restarts from 0.5 and so depends on no other column.
                    double h = 0.5;
                    for (int t = 0; t < kBig; ++t)
                        out[t] = h = linear_step(e, q, t, h);
                }
                // Without this and the clobber the compiler could drop stores that nothing reads.
                benchmark::DoNotOptimize(out.data());
                benchmark::ClobberMemory();
            }
        });
    }
}

}  // namespace bench
