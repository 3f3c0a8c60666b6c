/*
 * Times autoregressive columns for one and two lags, with the same number of elements however many
 * columns share them. The floor is one chain of kBig steps, even for four columns.
 */
#include "bench.h"

namespace bench {

// Autoregressive columns: one column, and four at once.
void lagrecursion_bench()
{
    const double *e = floor_e().data();
    for (int p : {1, 2})
        for (int N : {1, 4}) {
            const std::string o = "p=" + std::to_string(p) + ",N=" + std::to_string(N);
            family(
                "lagrecursion", o,
                [p, N](int T) {
                    // T counts elements: T = 1e6 with N = 4 gives 250000 rows per column.
                    const int M = T / N;
                    return Call{
                        "lagrecursion", 1,
                        args(make(M, N, data(static_cast<size_t>(M) * N, 7)),
                             make(p, N, th::Rng(8).vec(static_cast<size_t>(p) * N, -0.4, 0.4)), scalar(p), scalar(0))};
                },
                "the copy of the starting rows");
            add_floor("floor/lagrecursion/" + o + "/T=1e6", kBig,
                      [e, p](int t, double yv) { return p > 1 ? e[t] + 0.3 * yv + -0.2 * yv : e[t] + 0.3 * yv; });
        }
}

}  // namespace bench
