// The correctly rounded exp, log and pow against the C library's: per call
// with the calls independent of each other (throughput), and in dependent
// chains, each call's argument waiting for the last call's result
// (latency), as in the variance recursions.
#include <cmath>

#include "bench.h"
#include "crmath.h"

namespace bench {

namespace {

const int kArgs = 4096;

// Arguments over the models' ranges: exp on [-50, 50], log on (0, 1e6],
// pow with bases on [0.5, 2] and powers on [0.25, 4]; the constants of the
// log-then-exp chain on [-0.5, 0.5].
struct MathArgs {
    Vec e = data(kArgs, 11, -50, 50), l = data(kArgs, 12, 1e-6, 1e6), x = data(kArgs, 13, 0.5, 2),
        y = data(kArgs, 14, 0.25, 4), c = data(kArgs, 15, -0.5, 0.5);
};

const MathArgs &math_args()
{
    static const MathArgs a;
    return a;
}

// A function and the C library's over the arguments, in ns per call.  With
// CHAINED, each call's argument waits for the last result, f(a, i, y);
// otherwise the calls are independent and y is 1.
template <bool CHAINED, class Libm, class Ours>
void add_versus(const std::string &name, Libm libm, Ours ours)
{
    benchmark::RegisterBenchmark(name.c_str(), [libm, ours](benchmark::State &state) {
        const MathArgs &a = math_args();
        auto pass = [&a](auto f) {
            return [&a, f] {
                double s = 0, y = 1;
                for (int i = 0; i < kArgs; ++i) {
                    if constexpr (CHAINED)
                        y = f(a, i, y);
                    else
                        s += f(a, i, y);
                }
                benchmark::DoNotOptimize(s);
                benchmark::DoNotOptimize(y);
            };
        };
        time_in_turn(state, kArgs, {{"libm", pass(libm)}, {"ours", pass(ours)}});
    });
}

}  // namespace

void crmath_bench()
{
    add_versus<false>(
        "math/exp", [](const MathArgs &a, int i, double) { return std::exp(a.e[i]); },
        [](const MathArgs &a, int i, double) { return crm::exp(a.e[i]); });
    add_versus<false>(
        "math/log", [](const MathArgs &a, int i, double) { return std::log(a.l[i]); },
        [](const MathArgs &a, int i, double) { return crm::log(a.l[i]); });
    add_versus<false>(
        "math/pow", [](const MathArgs &a, int i, double) { return std::pow(a.x[i], a.y[i]); },
        [](const MathArgs &a, int i, double) { return crm::pow(a.x[i], a.y[i]); });
    // The last result enters the argument as y - y (zero), a subtraction
    // and an addition on the chain that leave the argument as it is.
    add_versus<true>(
        "chain/exp", [](const MathArgs &a, int i, double y) { return std::exp(a.e[i] + (y - y)); },
        [](const MathArgs &a, int i, double y) { return crm::exp(a.e[i] + (y - y)); });
    add_versus<true>(
        "chain/log", [](const MathArgs &a, int i, double y) { return std::log(a.l[i] + (y - y)); },
        [](const MathArgs &a, int i, double y) { return crm::log(a.l[i] + (y - y)); });
    // An exponential recursion's own chain: y = exp(c + 0.9 log y).
    add_versus<true>(
        "chain/log-exp", [](const MathArgs &a, int i, double y) { return std::exp(a.c[i] + 0.9 * std::log(y)); },
        [](const MathArgs &a, int i, double y) { return crm::exp(a.c[i] + 0.9 * crm::log(y)); });
}

}  // namespace bench
