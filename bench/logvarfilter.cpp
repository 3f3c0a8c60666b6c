#include <cmath>

#include "bench.h"
#include "crmath.h"

namespace bench {

namespace {

// The module's call: p = o = q = 1, one presample value (0.7 squared).
Call logvar_call(int T)
{
    return Call{"logvarfilter", 1,
                args(column(data(T, 1)), column({-0.05, -0.05, 0.1, 0.95}), scalar(0.7), scalar(1), scalar(1),
                     scalar(1), scalar(1), scalar(T))};
}

// The same recursion at T = 1e6 written inline on the C library's exp and
// log, in turn with the module through its mexFunction; ns per step.  The
// inline loop reads h[t-1] from the array, as the recursion is written
// ("libm"), and, for reference, carries it in a register
// ("libm_register"), as the module's kernel does.
void add_inline()
{
    steps("inline/logvarfilter/p=o=q=1/T=1e6", kBig);
    benchmark::RegisterBenchmark("inline/logvarfilter/p=o=q=1/T=1e6", [](benchmark::State &state) {
        const Call c = logvar_call(kBig);
        const mexhost::Module &mod = th::module(module_dir(), c.module);
        const std::vector<const mxArray *> in = c.in.ptrs();
        const double *e = floor_e().data();  // the call's residuals
        Vec h(kBig);
        auto as_written = [&] {
            h[0] = 0.7 * 0.7;
            for (int t = 1; t < kBig; ++t)
                h[t] = std::exp(-0.05 + (-0.05 * e[t - 1]) / std::sqrt(h[t - 1]) +
                                0.1 * std::fabs(e[t - 1] / std::sqrt(h[t - 1])) + 0.95 * std::log(h[t - 1]));
            benchmark::DoNotOptimize(h.data());
            benchmark::ClobberMemory();
        };
        auto in_register = [&] {
            double last = 0.7 * 0.7;
            h[0] = last;
            for (int t = 1; t < kBig; ++t) {
                const double sd = std::sqrt(last);
                h[t] = last =
                    std::exp(-0.05 + (-0.05 * e[t - 1]) / sd + 0.1 * std::fabs(e[t - 1] / sd) + 0.95 * std::log(last));
            }
            benchmark::DoNotOptimize(h.data());
            benchmark::ClobberMemory();
        };
        auto module = [&] {
            mexhost::Result r = mod.call(c.nlhs, in);
            benchmark::DoNotOptimize(r.out.data());
        };
        time_in_turn(state, kBig, {{"libm", as_written}, {"libm_register", in_register}, {"module", module}});
    });
}

}  // namespace

// The lagged variance enters through sqrt, log and exp.
void logvarfilter_bench()
{
    family("logvarfilter", "p=o=q=1", logvar_call, "the residual terms around the exp and log chain");
    const double *e = floor_e().data();
    add_floor("floor/logvarfilter/p=o=q=1/T=1e6", kBig, [e](int t, double h) {
        const double sd = std::sqrt(h);
        return crm::exp(-0.05 + (-0.05 * e[t]) / sd + 0.1 * std::fabs(e[t] / sd) + 0.95 * crm::log(h));
    });
    add_inline();
}

}  // namespace bench
