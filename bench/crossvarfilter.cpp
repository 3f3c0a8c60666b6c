#include "bench.h"

namespace bench {

namespace {

// Three series, P lags: h[t, k] = d[t, k] + sum over L, l of b h[t-L, l].
template <int P>
void chain_floor(benchmark::State &state, const double *const d[3], const double *b)
{
    Vec out(3 * kBig);
    for (auto _ : state) {
        double lag[P][3] = {};
        for (int t = 0; t < kBig; ++t) {
            double next[3];
#pragma GCC unroll 3
            for (int k = 0; k < 3; ++k) {
                double s = d[k][t];
#pragma GCC unroll 2
                for (int L = 0; L < P; ++L)
#pragma GCC unroll 3
                    for (int l = 0; l < 3; ++l)
                        s += b[9 * L + 3 * k + l] * lag[L][l];
                out[t + k * kBig] = next[k] = s;
            }
            if (P > 1)
#pragma GCC unroll 3
                for (int l = 0; l < 3; ++l)
                    lag[P - 1][l] = lag[0][l];
#pragma GCC unroll 3
            for (int l = 0; l < 3; ++l)
                lag[0][l] = next[l];
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

}  // namespace

// K = 3 series: each step links all three lagged variances to each new one.
void crossvarfilter_bench()
{
    for (int P : {1, 2}) {
        const std::string o = std::to_string(P);
        family(
            "crossvarfilter", "K=3,P=" + o,
            [P](int T) {
                th::Rng g(5);
                return Call{"crossvarfilter", 1,
                            args(make(T, 3, data(3 * T, 6, 0, 4)), column({0.1, 0.1, 0.1}),
                                 column(g.vec(9 * P, 0, 0.05)), column(g.vec(9 * P, 0, 0.25)), scalar(P), scalar(3),
                                 th::empty(), scalar(P), th::empty(), column({0.5, 0.5, 0.5}))};
            },
            "the data terms' products and sums, off the chain but on the same units", 2.0);
        // The honest floor: what links one step to the next, each series'
        // K P variance terms added in their fixed order to a first part
        // that does not depend on the previous step, read from an array.
        const std::string floor = "floor/crossvarfilter/K=3,P=" + o + "/T=1e6";
        steps(floor, kBig);
        const Vec b = th::Rng(5).vec(18, 0, 0.25);
        benchmark::RegisterBenchmark(floor.c_str(), [b, P](benchmark::State &state) {
            const double *const d[3] = {floor_e().data(), floor_x().data(), floor_y().data()};
            if (P == 1)
                chain_floor<1>(state, d, b.data());
            else
                chain_floor<2>(state, d, b.data());
        });
    }
}

}  // namespace bench
