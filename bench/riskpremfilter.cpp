/*
 * Times calls of the riskpremfilter module over a range of lengths and, as a floor, a plain loop
 * of kBig steps with the same coefficients.
 */
#include <cmath>

#include "bench.h"

namespace bench {

// Variance in mean: the variance feeds the residual through its root, the
// residual feeds the next variance through its square.
void riskpremfilter_bench()
{
    family(
        "riskpremfilter", "n=p=q=1",
        [](int T) {
            return Call{"riskpremfilter", 3,
                        args(column(data(T, 1)), th::empty(), scalar(0.5), column({0.3}), scalar(0.05), scalar(0.1),
                             column({0.1}), column({0.85}), scalar(1), scalar(1), scalar(1), scalar(1), scalar(T))};
        },
        "two coupled chains per step");
    steps("floor/riskpremfilter/n=p=q=1/T=1e6", kBig);
    const double *e = floor_e().data();
    benchmark::RegisterBenchmark("floor/riskpremfilter/n=p=q=1/T=1e6", [e](benchmark::State &state) {
        // Allocated before the timed loop, so that only the recursion and its stores are measured.
        Vec hs(kBig), rs(kBig);
        for (auto _ : state) {
            double h = 0.5, r = 0.5, sum = 0;
            for (int t = 0; t < kBig; ++t) {
                // h needs the previous step's r and must come before r, which takes the root of
                // the new h. The first step gives 0.05 + 0.1 * 0.25 + 0.85 * 0.5 = 0.5.
                h = 0.05 + 0.1 * (r * r) + 0.85 * h;
                r = e[t] - 0.1 * std::sqrt(h) - 0.3 * r;
                sum += r * r / h;
                hs[t] = h;
                rs[t] = r;
            }
            benchmark::DoNotOptimize(sum);
            benchmark::DoNotOptimize(hs.data());
            benchmark::DoNotOptimize(rs.data());
        }
    });
}

}  // namespace bench
