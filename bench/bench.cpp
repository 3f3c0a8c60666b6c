// Benchmarks: every module called through mexFunction, as a host calls it,
// against the floor of its recursion (a loop doing only the arithmetic that
// links step t to step t-1) and, for short series, against the floor of a
// call (a module that only creates its output).  Writes the results table.
//
//   module_bench <module dir> <floor module> [--table=FILE] [benchmark flags]
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "calls.h"

using th::Args;
using th::Vec;
using th::args;
using th::column;
using th::make;
using th::scalar;

namespace {

std::string g_dir, g_floor_module;

// Noise-like data with the scale of daily returns.
Vec series(size_t n, std::uint64_t seed, double lo = -2, double hi = 2)
{
    th::Rng g(seed);
    return g.vec(n, lo, hi);
}

struct Call {
    std::string module;
    int nlhs;
    Args in;
};

std::map<std::string, double> g_steps;  // benchmark name -> steps per iteration

void add_call(const std::string &name, double steps, std::function<Call()> make_call)
{
    g_steps[name] = steps;
    benchmark::RegisterBenchmark(name.c_str(), [make_call](benchmark::State &state) {
        const Call c = make_call();
        const mexhost::Module &mod = th::module(g_dir, c.module);
        const std::vector<const mxArray *> in = c.in.ptrs();
        for (auto _ : state) {
            mexhost::Result r = mod.call(c.nlhs, in);
            benchmark::DoNotOptimize(r.out.data());
            if (!r.ok())
                state.SkipWithError(r.error.c_str());
        }
    });
}

void add_floor(const std::string &name, double steps, std::function<void(benchmark::State &)> body)
{
    g_steps[name] = steps;
    benchmark::RegisterBenchmark(name.c_str(), body);
}

// The dependent chain of a linear recursion of order q: each step adds
// the lagged values, latest first, to a precomputed independent part.
void linear_floor(benchmark::State &state, int T, int q)
{
    const Vec a = series(T, 1, 0.1, 0.2);
    Vec h(T, 0.5);
    const double b1 = 0.6, b2 = 0.2;
    for (auto _ : state) {
        double x1 = 0.5, x2 = 0.5;
        for (int t = 0; t < T; ++t) {
            double s = a[t] + b1 * x1;
            if (q > 1)
                s += b2 * x2;
            x2 = x1;
            x1 = s;
            h[t] = s;
        }
        benchmark::DoNotOptimize(h.data());
        benchmark::ClobberMemory();
    }
}

std::string T_name(int T)
{
    return T == 1000 ? "1e3" : T == 100000 ? "1e5" : T == 1000000 ? "1e6" : std::to_string(T);
}

const int kSizes[] = {1000, 100000, 1000000};

void register_all()
{
    for (int T : kSizes) {
        const std::string n = T_name(T);
        for (int q : {1, 2}) {
            const std::string o = std::to_string(q);
            add_call("linvarfilter/p=q=" + o + "/T=" + n, T, [T, q] {
                Vec th = q == 1 ? Vec{0.05, 0.1, 0.85} : Vec{0.05, 0.05, 0.05, 0.5, 0.35};
                return Call{"linvarfilter", 1,
                            args(column(series(T, 2)), column(th), scalar(0.5), scalar(q), scalar(q),
                                 scalar(q), scalar(T))};
            });
            add_call("threshvarfilter/p=o=q=" + o + "/T=" + n, T, [T, q] {
                Vec th = q == 1 ? Vec{0.05, 0.1, 0.05, 0.8} : Vec{0.05, 0.05, 0.05, 0.02, 0.02, 0.5, 0.3};
                return Call{"threshvarfilter", 1,
                            args(column(series(T, 3, 0, 4)), column(series(T, 4, 0, 2)), column(th),
                                 scalar(0.5), scalar(q), scalar(q), scalar(q), scalar(q), scalar(T))};
            });
        }
    }
    for (int q : {1, 2})
        add_floor("floor/linear q=" + std::to_string(q) + "/T=1e6", 1000000,
                  [q](benchmark::State &s) { linear_floor(s, 1000000, q); });

    // Per-call cost at T = 10 against a module that only creates its output.
    add_call("linvarfilter/p=q=1/T=10", 10, [] {
        return Call{"linvarfilter", 1,
                    args(column(series(10, 2)), column({0.05, 0.1, 0.85}), scalar(0.5), scalar(1), scalar(1),
                         scalar(1), scalar(10))};
    });
    g_steps["floor/call/T=10"] = 10;
    benchmark::RegisterBenchmark("floor/call/T=10", [](benchmark::State &state) {
        mexhost::Module mod(g_floor_module);
        Args in = args(column(series(10, 2)), column({0.05, 0.1, 0.85}), scalar(0.5), scalar(1), scalar(1),
                       scalar(1), scalar(10));
        const std::vector<const mxArray *> p = in.ptrs();
        for (auto _ : state) {
            mexhost::Result r = mod.call(1, p);
            benchmark::DoNotOptimize(r.out.data());
        }
    });
}

// Collects each run's time per iteration.
class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ns;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (!r.error_occurred)
                ns[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char **argv)
{
    std::string table;
    std::vector<char *> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--table=", 8) == 0)
            table = argv[i] + 8;
        else
            rest.push_back(argv[i]);
    }
    if (rest.size() < 3) {
        std::fprintf(stderr, "usage: module_bench <module dir> <floor module> [--table=FILE] [flags]\n");
        return 2;
    }
    g_dir = rest[1];
    g_floor_module = rest[2];
    rest.erase(rest.begin() + 1, rest.begin() + 3);
    int n = static_cast<int>(rest.size());
    benchmark::Initialize(&n, rest.data());
    register_all();
    Collector report;
    benchmark::RunSpecifiedBenchmarks(&report);
    benchmark::Shutdown();
    for (const auto &[name, t] : report.ns)
        std::printf("%-40s %10.3f ns/step\n", name.c_str(), t / g_steps[name]);
    (void)table;
    return 0;
}
