// The correctly rounded exp, log and pow against the C library's, per call,
// and the exponential filter's kernel on either: the same recursion on a
// number type whose exp and log are the C library's (the module as it was
// before it took ours).
#include <algorithm>
#include <chrono>
#include <cmath>

#include "bench.h"
#include "crmath.h"
#include "logvarfilter.h"

namespace bench {

namespace {

// A double whose exp and log, found by argument-dependent lookup, are the
// C library's; the kernel's arithmetic on it is the same as on doubles.
struct Libm {
    double v;
    Libm(double x = 0) : v(x) {}
};
inline Libm operator+(Libm a, Libm b) { return a.v + b.v; }
inline Libm operator*(Libm a, Libm b) { return a.v * b.v; }
inline Libm operator/(Libm a, Libm b) { return a.v / b.v; }
inline Libm &operator+=(Libm &a, Libm b) { return a = a.v + b.v; }
inline Libm sqrt(Libm a) { return std::sqrt(a.v); }
inline Libm fabs(Libm a) { return std::fabs(a.v); }
inline Libm log(Libm a) { return std::log(a.v); }
inline Libm exp(Libm a) { return std::exp(a.v); }

const int kArgs = 4096;

// Arguments over the models' ranges: exp on [-50, 50], log on (0, 1e6],
// pow with bases on [0.5, 2] and powers on [0.25, 4].
struct MathArgs {
    Vec e = data(kArgs, 11, -50, 50), l = data(kArgs, 12, 1e-6, 1e6), x = data(kArgs, 13, 0.5, 2),
        y = data(kArgs, 14, 0.25, 4);
};

const MathArgs &math_args()
{
    static const MathArgs a;
    return a;
}

using Clock = std::chrono::steady_clock;

double ns_since(Clock::time_point t0) { return std::chrono::duration<double, std::nano>(Clock::now() - t0).count(); }

// Times `libm()` and `ours()` in turn in every iteration and sets the
// counters "libm" and "ours" to the fastest pass of each over `per`, so
// that the machine's changes of speed during a run touch both alike.
template <class Libm, class Ours>
void time_in_turn(benchmark::State &state, double per, Libm libm, Ours ours)
{
    double best_libm = INFINITY, best_ours = INFINITY;
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        libm();
        best_libm = std::min(best_libm, ns_since(t0));
        t0 = Clock::now();
        ours();
        best_ours = std::min(best_ours, ns_since(t0));
    }
    state.counters["libm"] = best_libm / per;
    state.counters["ours"] = best_ours / per;
}

// A function and the C library's on the arguments, in ns per call.
template <class Libm, class Ours>
void add_pair(const std::string &name, Libm libm, Ours ours)
{
    benchmark::RegisterBenchmark(name.c_str(), [libm, ours](benchmark::State &state) {
        const MathArgs &a = math_args();
        auto pass = [&a](auto f) {
            return [&a, f] {
                double s = 0;
                for (int i = 0; i < kArgs; ++i)
                    s += f(a, i);
                benchmark::DoNotOptimize(s);
            };
        };
        time_in_turn(state, kArgs, pass(libm), pass(ours));
    });
}

// The exponential filter's kernel at T = 1e6 (p = o = q = 1, the module
// benchmark's model) on doubles (ours) and on Libm, in ns per step.
void add_kernels(const std::string &name)
{
    benchmark::RegisterBenchmark(name.c_str(), [](benchmark::State &state) {
        const Vec &e = floor_e();
        const std::vector<Libm> el(e.begin(), e.end());
        Vec h(kBig);
        std::vector<Libm> hl(kBig);
        const double theta[4] = {-0.05, -0.05, 0.1, 0.95}, backcast[1] = {0.7};
        const Libm thetal[4] = {-0.05, -0.05, 0.1, 0.95}, backcastl[1] = {0.7};
        const kern::Filter f(1, 1, 1, 1, kBig);
        time_in_turn(
            state, kBig,
            [&] {
                kern::logvarfilter(f, el.data(), thetal, backcastl, hl.data());
                benchmark::DoNotOptimize(hl.data());
                benchmark::ClobberMemory();
            },
            [&] {
                kern::logvarfilter(f, e.data(), theta, backcast, h.data());
                benchmark::DoNotOptimize(h.data());
                benchmark::ClobberMemory();
            });
    });
}

}  // namespace

void crmath_bench()
{
    add_pair(
        "math/exp", [](const MathArgs &a, int i) { return std::exp(a.e[i]); },
        [](const MathArgs &a, int i) { return crm::exp(a.e[i]); });
    add_pair(
        "math/log", [](const MathArgs &a, int i) { return std::log(a.l[i]); },
        [](const MathArgs &a, int i) { return crm::log(a.l[i]); });
    add_pair(
        "math/pow", [](const MathArgs &a, int i) { return std::pow(a.x[i], a.y[i]); },
        [](const MathArgs &a, int i) { return crm::pow(a.x[i], a.y[i]); });
    add_kernels("kernel/logvarfilter");
}

}  // namespace bench
