// The correctly rounded exp, log and pow against the C library's, per call,
// and the exponential filter's kernel on either: the same recursion on a
// number type whose exp and log are the C library's (the module as it was
// before it took ours).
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

template <class F>
void add_calls(const std::string &name, F f)
{
    steps(name, kArgs);
    benchmark::RegisterBenchmark(name.c_str(), [f](benchmark::State &state) {
        const MathArgs &a = math_args();
        for (auto _ : state) {
            double s = 0;
            for (int i = 0; i < kArgs; ++i)
                s += f(a, i);
            benchmark::DoNotOptimize(s);
        }
    });
}

// The exponential filter's kernel at T = 1e6 (p = o = q = 1, the module
// benchmark's model) on doubles or on Libm.
template <class R>
void add_kernel(const std::string &name)
{
    steps(name, kBig);
    benchmark::RegisterBenchmark(name.c_str(), [](benchmark::State &state) {
        const Vec &e0 = floor_e();
        std::vector<R> e(e0.begin(), e0.end()), h(kBig);
        const R theta[4] = {-0.05, -0.05, 0.1, 0.95}, backcast[1] = {0.7};
        const kern::Filter f(1, 1, 1, 1, kBig);
        for (auto _ : state) {
            kern::logvarfilter(f, e.data(), theta, backcast, h.data());
            benchmark::DoNotOptimize(h.data());
            benchmark::ClobberMemory();
        }
    });
}

}  // namespace

void crmath_bench()
{
    add_calls("math/exp/libm", [](const MathArgs &a, int i) { return std::exp(a.e[i]); });
    add_calls("math/exp/ours", [](const MathArgs &a, int i) { return crm::exp(a.e[i]); });
    add_calls("math/log/libm", [](const MathArgs &a, int i) { return std::log(a.l[i]); });
    add_calls("math/log/ours", [](const MathArgs &a, int i) { return crm::log(a.l[i]); });
    add_calls("math/pow/libm", [](const MathArgs &a, int i) { return std::pow(a.x[i], a.y[i]); });
    add_calls("math/pow/ours", [](const MathArgs &a, int i) { return crm::pow(a.x[i], a.y[i]); });
    add_kernel<Libm>("kernel/logvarfilter/libm");
    add_kernel<double>("kernel/logvarfilter/ours");
}

}  // namespace bench
