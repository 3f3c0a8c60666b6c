// What the module benchmarks share: calls of a module through mexFunction
// at several sizes, floors of their recursions, and the data both use.
// Each module's benchmarks are in bench/<name>.cpp, as <name>_bench().
#ifndef VOLK_BENCH_H
#define VOLK_BENCH_H

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "calls.h"

namespace bench {

using th::Args;
using th::args;
using th::column;
using th::make;
using th::scalar;
using th::Vec;

// Data with the scale of daily returns.
Vec data(size_t n, std::uint64_t seed, double lo = -2, double hi = 2);

// The series the floors read, kBig entries each: residuals on [-2, 2),
// and positive series on [0, 4) and [0, 2).
const int kBig = 1000000;
const Vec &floor_e();
const Vec &floor_x();
const Vec &floor_y();

struct Call {
    std::string module;
    int nlhs;
    Args in;
};

// The work of one iteration counted in steps, for the table's ns/step.
void steps(const std::string &name, double n);

// A benchmark that makes the call once and then times it.
void add_call(const std::string &name, double steps, std::function<Call()> make_call);

// A floor: `step(t, x)` is the arithmetic that links step t to step t-1.
template <class Step>
void add_floor(const std::string &name, int T, Step step)
{
    steps(name, T);
    benchmark::RegisterBenchmark(name.c_str(), [T, step](benchmark::State &state) {
        Vec out(T);
        for (auto _ : state) {
            double x = 0.5;
            for (int t = 0; t < T; ++t)
                out[t] = x = step(t, x);
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
    });
}

// A family: one module at one set of orders, called at T = 1e3, 1e5 and
// 1e6, compared in the table with the floor "floor/<module>/<orders>/T=1e6"
// against the goal for the ratio; `bound` says what bounds it when the goal
// is missed.
void family(const std::string &module, const std::string &orders, std::function<Call(int T)> make_call,
            std::string bound, double goal = 1.15);

// The floor of the linear recursions: h = c[t] + b1 h[t-1] (+ b2 h[t-2]).
// With two lags the chain is a multiply and two adds, as in the kernels,
// where the second lag was known a step earlier.
inline double linear_step(const double *e, int q, int t, double h)
{
    const double b1 = q == 1 ? 0.85 : 0.5, b2 = 0.35;
    const double s = e[t] + b1 * h;
    return q > 1 ? s + b2 * h : s;
}

// The per-call floor module of this run, and the directory of the modules.
const std::string &floor_module();
const std::string &module_dir();

// Times each way in turn in every iteration and sets the counter of each
// name to its fastest pass over `per`, so that the machine's changes of
// speed during a run touch them alike.
void time_in_turn(benchmark::State &state, double per,
                  const std::vector<std::pair<const char *, std::function<void()>>> &ways);

}  // namespace bench

#endif
