/*
 * Times the linear variance filter in two ways: as families over long series, where the recursion
 * dominates, and as a ten-step call, where the cost of calling does. The short call and the floor
 * module get identical inputs, so their difference is the module's own work.
 */
#include "bench.h"

namespace bench {

void linvarfilter_bench()
{
    for (int q : {1, 2}) {
        const std::string o = std::to_string(q);
        family(
            "linvarfilter", "p=q=" + o,
            [q](int T) {
                // One constant, then q and q coefficients. The last q, 0.85 or 0.5 and 0.35, are
                // the ones linear_step uses.
                Vec th = q == 1 ? Vec{0.05, 0.1, 0.85} : Vec{0.05, 0.05, 0.05, 0.5, 0.35};
                return Call{
                    "linvarfilter", 1,
                    args(column(data(T, 1)), column(th), scalar(0.5), scalar(q), scalar(q), scalar(q), scalar(T))};
            },
            "the loads and squares of the residual terms");
        const double *e = floor_e().data();
        add_floor("floor/linvarfilter/p=q=" + o + "/T=1e6", kBig,
                  [e, q](int t, double h) { return linear_step(e, q, t, h); });
    }

    // Per-call cost at T = 10, against a module that only creates its output.
    auto inputs = [] {
        return args(column(data(10, 1)), column({0.05, 0.1, 0.85}), scalar(0.5), scalar(1), scalar(1), scalar(1),
                    scalar(10));
    };
    add_call("linvarfilter/p=q=1/T=10", 10, [inputs] { return Call{"linvarfilter", 1, inputs()}; });
    steps("floor/call/T=10", 10);
    benchmark::RegisterBenchmark("floor/call/T=10", [inputs](benchmark::State &state) {
        // Loaded once, before the timed loop.
        mexhost::Module mod(floor_module());
        const Args in = inputs();
        const std::vector<const mxArray *> p = in.ptrs();
        for (auto _ : state) {
            mexhost::Result r = mod.call(1, p);
            benchmark::DoNotOptimize(r.out.data());
        }
    });
}

}  // namespace bench
