// Benchmarks: every module called through mexFunction, as a host calls it,
// against the floor of its recursion (a loop doing only the arithmetic that
// links step t to step t-1), against the floor of a call (a module that only
// creates its output) and, for the packing pair, against memcpy.  Prints
// the results and writes them as a Markdown table.
//
//   module_bench <module dir> <floor module> [--table=FILE] [benchmark flags]
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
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
std::map<std::string, double> g_steps;  // benchmark name -> steps per iteration

// Data with the scale of daily returns.
Vec data(size_t n, std::uint64_t seed, double lo = -2, double hi = 2) { return th::Rng(seed).vec(n, lo, hi); }

struct Call {
    std::string module;
    int nlhs;
    Args in;
};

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

// A floor: `step(t, x)` is the arithmetic that links step t to step t-1.
template <class Step>
void add_floor(const std::string &name, int T, Step step)
{
    g_steps[name] = T;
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

std::string size_name(int T)
{
    return T == 1000 ? "1e3" : T == 100000 ? "1e5" : T == 1000000 ? "1e6" : std::to_string(T);
}

const int kSizes[] = {1000, 100000, 1000000};
const int kBig = 1000000;

// A family: one module at one set of orders, at every size, and its floor.
struct Family {
    std::string name;      // module/orders
    std::string floor;     // floor benchmark name
    std::string bound;     // what bounds it, shown when the goal is missed
};
std::vector<Family> g_families;

void family(const std::string &module, const std::string &orders, std::function<Call(int T)> make_call,
            std::string bound)
{
    const std::string name = module + "/" + orders;
    for (int T : kSizes)
        add_call(name + "/T=" + size_name(T), T, [make_call, T] { return make_call(T); });
    g_families.push_back({name, "floor/" + name + "/T=1e6", std::move(bound)});
}

void register_all()
{
    // The floors' data, alive as long as the benchmarks that refer to it.
    static const Vec e = data(kBig, 1), x = data(kBig, 2, 0, 4), y = data(kBig, 3, 0, 2);

    // Linear recursions: h = c[t] + b1 h[t-1] (+ b2 h[t-2]).
    for (int q : {1, 2}) {
        const std::string o = std::to_string(q);
        const double b1 = q == 1 ? 0.85 : 0.5, b2 = 0.35;
        auto linear = [b1, b2, q](int t, double h) {
            double s = e[t] + b1 * h;
            // With two lags the chain is a multiply and two adds, as in the
            // kernels, where the second lag was known a step earlier.
            return q > 1 ? s + b2 * h : s;
        };
        family("linvarfilter", "p=q=" + o, [q](int T) {
            Vec th = q == 1 ? Vec{0.05, 0.1, 0.85} : Vec{0.05, 0.05, 0.05, 0.5, 0.35};
            return Call{"linvarfilter", 1, args(column(data(T, 1)), column(th), scalar(0.5), scalar(q),
                                                scalar(q), scalar(q), scalar(T))};
        }, "the loads and squares of the residual terms");
        add_floor("floor/linvarfilter/p=q=" + o + "/T=1e6", kBig, linear);
        family("threshvarfilter", "p=o=q=" + o, [q](int T) {
            Vec th = q == 1 ? Vec{0.05, 0.1, 0.05, 0.8} : Vec{0.05, 0.05, 0.05, 0.02, 0.02, 0.5, 0.3};
            return Call{"threshvarfilter", 1,
                        args(column(data(T, 2, 0, 4)), column(data(T, 3, 0, 2)), column(th), scalar(0.5),
                             scalar(q), scalar(q), scalar(q), scalar(q), scalar(T))};
        }, "the loads of two series per step");
        add_floor("floor/threshvarfilter/p=o=q=" + o + "/T=1e6", kBig, linear);
        family("varderiv", "p=q=" + o, [q](int T) {
            Vec beta = q == 1 ? Vec{0.85} : Vec{0.5, 0.35};
            return Call{"varderiv", 3, args(column(beta), scalar(q), scalar(q), column(data(T, 1)),
                                            column(data(T, 2, 0.1, 2)), scalar(q), scalar(T), scalar(0.5))};
        }, "the loads of the series and the column writes");
        // 1 + 2q columns, each a chain like the linear one.
        g_steps["floor/varderiv/p=q=" + o + "/T=1e6"] = kBig;
        benchmark::RegisterBenchmark(("floor/varderiv/p=q=" + o + "/T=1e6").c_str(),
                                     [q, linear](benchmark::State &state) {
            Vec out(kBig);
            for (auto _ : state) {
                for (int c = 0; c < 1 + 2 * q; ++c) {
                    double h = 0.5;
                    for (int t = 0; t < kBig; ++t)
                        out[t] = h = linear(t, h);
                }
                benchmark::DoNotOptimize(out.data());
                benchmark::ClobberMemory();
            }
        });
        family("innovfilter", "q=" + o, [q](int T) {
            Vec th = q == 1 ? Vec{0.4} : Vec{0.4, -0.2};
            return Call{"innovfilter", 2, args(column(data(T, 1)), column(th), scalar(q), scalar(T))};
        }, "the sum of squares, a second chain");
        add_floor("floor/innovfilter/q=" + o + "/T=1e6", kBig, [q](int t, double r) {
            double s = e[t] - 0.4 * r;
            return q > 1 ? s - -0.2 * r : s;
        });
    }

    // The power filter: h = (c[t] + b h[t-1]^nu)^(1/nu), nu = 2.
    family("powvarfilter", "p=o=q=1", [](int T) {
        return Call{"powvarfilter", 1,
                    args(column(data(T, 2, 0, 4)), column(data(T, 3, 0, 2)), column({0.05, 0.05, 0.02, 0.85}),
                         scalar(2), scalar(2), th::empty(), scalar(1),
                         scalar(1), scalar(1), scalar(1), scalar(T), scalar(0.5))};
    }, "a pow call for every data term");
    add_floor("floor/powvarfilter/p=o=q=1/T=1e6", kBig,
              [](int t, double h) { return std::pow(x[t] + 0.85 * std::pow(h, 2.0), 0.5); });

    // The exponential filters: the lagged variance enters through sqrt (or
    // a division), log and exp.
    family("logvarfilter", "p=o=q=1", [](int T) {
        return Call{"logvarfilter", 1, args(column(data(T, 1)), column({-0.05, -0.05, 0.1, 0.95}), scalar(0.7),
                                            scalar(1), scalar(1), scalar(1), scalar(1), scalar(T))};
    }, "the residual terms around the exp and log chain");
    add_floor("floor/logvarfilter/p=o=q=1/T=1e6", kBig, [](int t, double h) {
        const double sd = std::sqrt(h);
        return std::exp(-0.05 + (-0.05 * e[t]) / sd + 0.1 * std::fabs(e[t] / sd) + 0.95 * std::log(h));
    });
    family("logvarexogfilter", "p=o=q=1", [](int T) {
        return Call{"logvarexogfilter", 1,
                    args(column(data(T, 1)), column({-0.05, -0.05, 0.1, 0.95}), scalar(0.7), scalar(1), scalar(1),
                         scalar(1), scalar(1), scalar(T), column(data(T, 4, -0.1, 0.1)))};
    }, "the residual terms around the exp and log chain");
    add_floor("floor/logvarexogfilter/p=o=q=1/T=1e6", kBig, [](int t, double h) {
        return std::exp(-0.05 + y[t] + (-0.05 * e[t]) / h + 0.1 * std::fabs(e[t] / h) + 0.95 * std::log(h));
    });

    // Variance in mean: the variance feeds the residual through its root,
    // the residual feeds the next variance through its square.
    family("riskpremfilter", "n=p=q=1", [](int T) {
        return Call{"riskpremfilter", 3,
                    args(column(data(T, 1)), th::empty(), scalar(0.5), column({0.3}), scalar(0.05), scalar(0.1),
                         column({0.1}), column({0.85}), scalar(1), scalar(1), scalar(1), scalar(1), scalar(T))};
    }, "two coupled chains per step");
    g_steps["floor/riskpremfilter/n=p=q=1/T=1e6"] = kBig;
    benchmark::RegisterBenchmark("floor/riskpremfilter/n=p=q=1/T=1e6", [](benchmark::State &state) {
        Vec hs(kBig), rs(kBig);
        for (auto _ : state) {
            double h = 0.5, r = 0.5, sum = 0;
            for (int t = 0; t < kBig; ++t) {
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

    // K = 3 series: each step links all three lagged variances to each new one.
    for (int P : {1, 2}) {
        const std::string o = std::to_string(P);
        family("crossvarfilter", "K=3,P=" + o, [P](int T) {
            th::Rng g(5);
            return Call{"crossvarfilter", 1,
                        args(make(T, 3, data(3 * T, 6, 0, 4)), column({0.1, 0.1, 0.1}), column(g.vec(9 * P, 0, 0.05)),
                             column(g.vec(9 * P, 0, 0.25)), scalar(P), scalar(3), th::empty(), scalar(P), th::empty(),
                             column({0.5, 0.5, 0.5}))};
        }, "K serial sums of 2KP + 1 terms per step");
        g_steps["floor/crossvarfilter/K=3,P=" + o + "/T=1e6"] = kBig;
        benchmark::RegisterBenchmark(("floor/crossvarfilter/K=3,P=" + o + "/T=1e6").c_str(),
                                     [](benchmark::State &state) {
            Vec out(3 * kBig);
            for (auto _ : state) {
                double h0 = 0.5, h1 = 0.5, h2 = 0.5;
                for (int t = 0; t < kBig; ++t) {
                    const double n0 = ((e[t] + 0.2 * h0) + 0.05 * h1) + 0.05 * h2;
                    const double n1 = ((e[t] + 0.05 * h0) + 0.2 * h1) + 0.05 * h2;
                    const double n2 = ((e[t] + 0.05 * h0) + 0.05 * h1) + 0.2 * h2;
                    out[t] = h0 = n0;
                    out[t + kBig] = h1 = n1;
                    out[t + 2 * kBig] = h2 = n2;
                }
                benchmark::DoNotOptimize(out.data());
                benchmark::ClobberMemory();
            }
        });
    }

    // Autoregressive columns: one column, and four at once.
    for (int p : {1, 2})
        for (int N : {1, 4}) {
            const std::string o = "p=" + std::to_string(p) + ",N=" + std::to_string(N);
            family("lagrecursion", o, [p, N](int T) {
                const int M = T / N;
                return Call{"lagrecursion", 1,
                            args(make(M, N, data(static_cast<size_t>(M) * N, 7)),
                                 make(p, N, th::Rng(8).vec(static_cast<size_t>(p) * N, -0.4, 0.4)), scalar(p),
                                 scalar(0))};
            }, "the copy of the starting rows");
            add_floor("floor/lagrecursion/" + o + "/T=1e6", kBig,
                      [p](int t, double yv) { return p > 1 ? e[t] + 0.3 * yv + -0.2 * yv : e[t] + 0.3 * yv; });
        }

    // Packing at n = 2000: bytes moved against memcpy of the same bytes.
    const int n = 2000, L = n * (n + 1) / 2;
    g_steps["trilpack/n=2000"] = L;
    g_steps["trilunpack/n=2000"] = L;
    add_call("trilpack/n=2000", L, [n] { return Call{"trilpack", 1, args(make(n, n, data(n * n, 9)))}; });
    add_call("trilunpack/n=2000", L, [L] { return Call{"trilunpack", 1, args(column(data(L, 9)))}; });
    g_steps["floor/memcpy/n=2000"] = L;
    benchmark::RegisterBenchmark("floor/memcpy/n=2000", [L](benchmark::State &state) {
        Vec from = data(L, 9), to(L);
        for (auto _ : state) {
            std::memcpy(to.data(), from.data(), sizeof(double) * L);
            benchmark::DoNotOptimize(to.data());
            benchmark::ClobberMemory();
        }
    });

    // Per-call cost at T = 10, against a module that only creates its output.
    add_call("linvarfilter/p=q=1/T=10", 10, [] {
        return Call{"linvarfilter", 1, args(column(data(10, 1)), column({0.05, 0.1, 0.85}), scalar(0.5), scalar(1),
                                            scalar(1), scalar(1), scalar(10))};
    });
    g_steps["floor/call/T=10"] = 10;
    benchmark::RegisterBenchmark("floor/call/T=10", [](benchmark::State &state) {
        mexhost::Module mod(g_floor_module);
        Args in = args(column(data(10, 1)), column({0.05, 0.1, 0.85}), scalar(0.5), scalar(1), scalar(1), scalar(1),
                       scalar(10));
        const std::vector<const mxArray *> p = in.ptrs();
        for (auto _ : state) {
            mexhost::Result r = mod.call(1, p);
            benchmark::DoNotOptimize(r.out.data());
        }
    });
}

// Collects each run's time per iteration, in nanoseconds.
class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ns;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            if (r.error_occurred)
                continue;
            // With repetitions, the median stands for the benchmark.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median")
                continue;
            ns[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

std::string fmt(const char *f, double v)
{
    char b[64];
    std::snprintf(b, sizeof b, f, v);
    return b;
}

void write_table(const std::map<std::string, double> &ns, const std::string &file)
{
    auto step = [&](const std::string &name) {
        auto it = ns.find(name);
        return it == ns.end() ? NAN : it->second / g_steps[name];
    };
    std::ofstream out(file);
    out << "| benchmark | ns/step at T = 1e3 | 1e5 | 1e6 | floor ns/step | ratio at 1e6 | goal | met |\n"
        << "|---|---|---|---|---|---|---|---|\n";
    for (const Family &f : g_families) {
        const double r = step(f.name + "/T=1e6") / step(f.floor);
        out << "| " << f.name << " | " << fmt("%.2f", step(f.name + "/T=1e3")) << " | "
            << fmt("%.2f", step(f.name + "/T=1e5")) << " | " << fmt("%.2f", step(f.name + "/T=1e6")) << " | "
            << fmt("%.2f", step(f.floor)) << " | " << fmt("%.2f", r) << " | <= 1.15 | "
            << (r <= 1.15 ? "yes" : "no: " + f.bound) << " |\n";
    }
    out << "\n| comparison | measured | goal | met |\n|---|---|---|---|\n";
    // Per-call overhead: the call at T = 10 less its 10 steps at the T = 1e3 rate.
    const double call = ns.at("linvarfilter/p=q=1/T=10"), floor_call = ns.at("floor/call/T=10");
    const double overhead = call - 10 * step("linvarfilter/p=q=1/T=1e3");
    out << "| linvarfilter per-call overhead at T = 10 / per-call floor | " << fmt("%.0f", overhead) << " ns / "
        << fmt("%.0f", floor_call) << " ns = " << fmt("%.2f", overhead / floor_call) << " | <= 1.2 | "
        << (overhead / floor_call <= 1.2 ? "yes" : "no: about 34 host calls for the checks, against 3") << " |\n";
    for (int p : {1, 2}) {
        const std::string one = "lagrecursion/p=" + std::to_string(p) + ",N=1/T=1e6";
        const std::string four = "lagrecursion/p=" + std::to_string(p) + ",N=4/T=1e6";
        const double gain = step(one) / step(four);
        out << "| lagrecursion p = " << p << ", 4 columns against one, throughput | " << fmt("%.2f", gain)
            << "x | >= 2 | " << (gain >= 2 ? "yes" : "no") << " |\n";
    }
    const double copy = step("floor/memcpy/n=2000");
    for (const char *m : {"trilpack", "trilunpack"}) {
        const double share = copy / step(std::string(m) + "/n=2000");
        out << "| " << m << " n = 2000, share of memcpy's bandwidth | " << fmt("%.2f", share) << " | >= 0.5 | "
            << (share >= 0.5 ? "yes" : "no: the output is created and zero-filled by the host first") << " |\n";
    }
}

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
    // The host keeps freed memory for its next arrays, as a host's own
    // allocator does, instead of handing it back to the system each call.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    g_dir = rest[1];
    g_floor_module = rest[2];
    rest.erase(rest.begin() + 1, rest.begin() + 3);
    int n = static_cast<int>(rest.size());
    benchmark::Initialize(&n, rest.data());
    register_all();
    Collector report;
    benchmark::RunSpecifiedBenchmarks(&report);
    benchmark::Shutdown();
    if (!table.empty())
        write_table(report.ns, table);
    return 0;
}
