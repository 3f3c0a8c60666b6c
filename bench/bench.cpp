// Benchmarks: every module called through mexFunction, as a host calls it,
// against the floor of its recursion (a loop doing only the arithmetic that
// links step t to step t-1), against the floor of a call (a module that only
// creates its output) and, for the packing pair, against memcpy.  Prints
// the results and writes them as a Markdown table.
//
//   module_bench <module dir> <floor module> [--table=FILE] [benchmark flags]
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench.h"

namespace bench {

namespace {

std::string g_dir, g_floor_module;
// Filled while benchmarks register and read by write_table, which divides a benchmark's time per
// iteration by its entry here. A name passed to its step() therefore needs an entry, from steps()
// or add_call().
std::map<std::string, double> g_steps;  // benchmark name -> steps per iteration

// A family's entry in the table.
struct Family {
    std::string name;   // module/orders
    std::string floor;  // floor benchmark name
    std::string bound;  // what bounds it, shown when the goal is missed
    double goal;        // for the ratio to the floor
};
// Filled by family(); the table's first part prints one row per entry, in the order of
// registration.
std::vector<Family> g_families;

// The result is part of the benchmark's name and so of the key write_table looks up: 1000 gives
// "1e3", which must match its "/T=1e3". Other sizes are spelt out, as 10 gives "10".
std::string size_name(int T)
{
    return T == 1000 ? "1e3" : T == 100000 ? "1e5" : T == 1000000 ? "1e6" : std::to_string(T);
}

const int kSizes[] = {1000, 100000, 1000000};

}  // namespace

Vec data(size_t n, std::uint64_t seed, double lo, double hi) { return th::Rng(seed).vec(n, lo, hi); }

// Built on first use and then kept for the whole run, so floors can hold its raw data pointer from
// registration until they run. A module call on data(T, 1) with T = 1e6 reads the same values.
const Vec &floor_e()
{
    static const Vec v = data(kBig, 1);
    return v;
}

const Vec &floor_x()
{
    static const Vec v = data(kBig, 2, 0, 4);
    return v;
}

const Vec &floor_y()
{
    static const Vec v = data(kBig, 3, 0, 2);
    return v;
}

const std::string &floor_module() { return g_floor_module; }

const std::string &module_dir() { return g_dir; }

// Interleaves the ways inside one benchmark instead of timing them in separate ones. Keeping the
// minimum drops passes slowed by other work on the machine: passes of 9000 and 8192 ns with per =
// 4096 give a counter of 2 ns.
void time_in_turn(benchmark::State &state, double per,
                  const std::vector<std::pair<const char *, std::function<void()>>> &ways)
{
    using Clock = std::chrono::steady_clock;
    // Infinity, so that the first pass always replaces it.
    std::vector<double> best(ways.size(), INFINITY);
    for (auto _ : state)
        for (size_t k = 0; k < ways.size(); ++k) {
            const Clock::time_point t0 = Clock::now();
            ways[k].second();
            best[k] = std::min(best[k], std::chrono::duration<double, std::nano>(Clock::now() - t0).count());
        }
    for (size_t k = 0; k < ways.size(); ++k)
        state.counters[ways[k].first] = best[k] / per;
}

void steps(const std::string &name, double n) { g_steps[name] = n; }

// Registers under the given name a body that builds its inputs when it runs, not at registration,
// so the large arrays of all benchmarks do not exist at once. The building and the module lookup
// stay outside the timed loop.
void add_call(const std::string &name, double steps, std::function<Call()> make_call)
{
    g_steps[name] = steps;
    benchmark::RegisterBenchmark(name.c_str(), [make_call](benchmark::State &state) {
        const Call c = make_call();
        const mexhost::Module &mod = th::module(g_dir, c.module);
        // These pointers come from c.in, so c has to stay in scope for as long as the loop uses
        // them.
        const std::vector<const mxArray *> in = c.in.ptrs();
        for (auto _ : state) {
            mexhost::Result r = mod.call(c.nlhs, in);
            benchmark::DoNotOptimize(r.out.data());
            // An error here marks the run, and Collector then leaves it out, so the time of a
            // failing call does not enter the table.
            if (!r.ok())
                state.SkipWithError(r.error.c_str());
        }
    });
}

void family(const std::string &module, const std::string &orders, std::function<Call(int T)> make_call,
            std::string bound, double goal)
{
    const std::string name = module + "/" + orders;
    // T and make_call are captured by value because the closures run long after this function has
    // returned.
    for (int T : kSizes)
        add_call(name + "/T=" + size_name(T), T, [make_call, T] { return make_call(T); });
    // The floor is recorded by name only; the module's own bench function has to register it under
    // exactly this name, for instance "floor/linvarfilter/p=q=1/T=1e6".
    g_families.push_back({name, "floor/" + name + "/T=1e6", std::move(bound), goal});
}

// Each module's benchmarks, in bench/<name>.cpp.
#define VOLK_MODULE(name) void name##_bench();
#include "modules.inc"
#undef VOLK_MODULE
void crmath_bench();  // exp, log and pow (bench/crmath.cpp)

namespace {

// Expands the list in modules.inc a second time, now as calls where the first expansion gave
// declarations. A module in that list needs a <name>_bench function, or the program does not link.
void register_all()
{
#define VOLK_MODULE(name) name##_bench();
#include "modules.inc"
#undef VOLK_MODULE
    crmath_bench();
}

// Collects each run's time per iteration, in nanoseconds.
class Collector : public benchmark::ConsoleReporter {
public:
    // Keyed by benchmark name, and by name/counter for counters: time_in_turn under "math/exp"
    // yields "math/exp/libm" and "math/exp/ours".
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
            for (const auto &c : r.counters)
                ns[r.run_name.function_name + "/" + c.first] = c.second;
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

// Expects a run that covered all the benchmarks it compares: the family rows tolerate a missing
// time, but the lookups with at() further down throw on one.
void write_table(const std::map<std::string, double> &ns, const std::string &file)
{
    // Nanoseconds per step: 2e6 ns for an iteration of 1e6 steps gives 2. A benchmark without a
    // time gives NaN, which fails the comparison with the goal, so its row reads "no".
    auto step = [&](const std::string &name) {
        auto it = ns.find(name);
        return it == ns.end() ? NAN : it->second / g_steps[name];
    };
    std::ofstream out(file);
    out << "| benchmark | ns/step at T = 1e3 | 1e5 | 1e6 | floor ns/step | ratio at 1e6 | goal | met |\n"
        << "|---|---|---|---|---|---|---|---|\n";
    for (const Family &f : g_families) {
        // Taken at 1e6 because that is the size the families' floors are registered at.
        const double r = step(f.name + "/T=1e6") / step(f.floor);
        out << "| " << f.name << " | " << fmt("%.2f", step(f.name + "/T=1e3")) << " | "
            << fmt("%.2f", step(f.name + "/T=1e5")) << " | " << fmt("%.2f", step(f.name + "/T=1e6")) << " | "
            << fmt("%.2f", step(f.floor)) << " | " << fmt("%.2f", r) << " | <= " << fmt("%.2f", f.goal) << " | "
            << (r <= f.goal ? "yes" : "no: " + f.bound) << " |\n";
    }
    out << "\n| comparison | measured | goal | met |\n|---|---|---|---|\n";
    // Per-call overhead: the call at T = 10 less its 10 steps at the T = 1e3 rate.
    const double call = ns.at("linvarfilter/p=q=1/T=10"), floor_call = ns.at("floor/call/T=10");
    // With a call of 100 ns and a rate of 2 ns per step, the overhead is 100 - 20 = 80 ns.
    const double overhead = call - 10 * step("linvarfilter/p=q=1/T=1e3");
    out << "| linvarfilter per-call overhead at T = 10 / per-call floor | " << fmt("%.0f", overhead) << " ns / "
        << fmt("%.0f", floor_call) << " ns = " << fmt("%.2f", overhead / floor_call) << " | <= 1.2 | "
        << (overhead / floor_call <= 1.2 ? "yes" : "no: about 34 host calls for the checks, against 3") << " |\n";
    // A step here is one element, not one row: four columns share the same T elements, so the
    // quotient of the two rates is the gain in throughput. Rates of 4 and 1.6 ns give 2.5x.
    for (int p : {1, 2}) {
        const std::string one = "lagrecursion/p=" + std::to_string(p) + ",N=1/T=1e6";
        const std::string four = "lagrecursion/p=" + std::to_string(p) + ",N=4/T=1e6";
        const double gain = step(one) / step(four);
        out << "| lagrecursion p = " << p << ", 4 columns against one, throughput | " << fmt("%.2f", gain)
            << "x | >= 2 | " << (gain >= 2 ? "yes" : "no") << " |\n";
    }
    // The correctly rounded functions against the C library's: throughput,
    // then latency in dependent chains.
    auto against_libm = [&](const std::string &what, const std::string &name, double goal, const std::string &why) {
        // These are counters that time_in_turn has already divided by the number of calls, so they
        // are read directly and not through step().
        const double ours = ns.at(name + "/ours"), libm = ns.at(name + "/libm");
        out << "| " << what << ", ours / the C library's, ns per call | " << fmt("%.2f", ours) << " / "
            << fmt("%.2f", libm) << " = " << fmt("%.2f", ours / libm) << " | <= " << fmt("%.2f", goal) << " | "
            << (ours / libm <= goal ? "yes" : "no" + why) << " |\n";
    };
    // The last argument follows "no" directly and so brings its own colon, or is empty when there
    // is no reason to give.
    against_libm("exp", "math/exp", 1.5, "");
    against_libm("log", "math/log", 1.5, ": the exact reduction without fused multiply-add");
    against_libm("pow", "math/pow", 2.0, "");
    against_libm("exp in a dependent chain", "chain/exp", 1.25, "");
    against_libm("log in a dependent chain", "chain/log", 1.15, ": the exact reduction without fused multiply-add");
    against_libm("log then exp in a dependent chain", "chain/log-exp", 1.2, "");
    const std::string lv = "inline/logvarfilter/p=o=q=1/T=1e6";
    const double module = ns.at(lv + "/module"), libm = ns.at(lv + "/libm"), reg = ns.at(lv + "/libm_register");
    out << "| logvarfilter p = o = q = 1, T = 1e6, through its mexFunction / the recursion inline on the C "
           "library's exp and log, ns/step | "
        << fmt("%.2f", module) << " / " << fmt("%.2f", libm) << " = " << fmt("%.2f", module / libm) << " | <= 1.2 | "
        << (module / libm <= 1.2 ? "yes" : "no") << " |\n";
    out << "| the same, the inline recursion with h[t-1] in a register, ns/step | " << fmt("%.2f", module) << " / "
        << fmt("%.2f", reg) << " = " << fmt("%.2f", module / reg) << " | (for reference) | |\n";
    const double pw = step("powvarfilter/p=o=q=1/T=1e6"), thr = step("threshvarfilter/p=o=q=1/T=1e6");
    out << "| powvarfilter lambda = nu = 2 / threshvarfilter, p = o = q = 1, T = 1e6, ns/step | " << fmt("%.2f", pw)
        << " / " << fmt("%.2f", thr) << " = " << fmt("%.2f", pw / thr) << " | <= 1.3 | "
        << (pw / thr <= 1.3 ? "yes" : "no: the square root of each step's sum is on the chain") << " |\n";
    // The share is memcpy's time over the module's, the inverse of the ratios above, so here
    // larger is better: 0.5 means the module takes twice as long as the copy.
    const double copy = step("floor/memcpy/n=2000");
    for (const char *m : {"trilpack", "trilunpack"}) {
        const double share = copy / step(std::string(m) + "/n=2000");
        out << "| " << m << " n = 2000, share of memcpy's bandwidth | " << fmt("%.2f", share) << " | >= 0.5 | "
            << (share >= 0.5 ? "yes" : "no: the output is created and zero-filled by the host first") << " |\n";
    }
}

}  // namespace

}  // namespace bench

using namespace bench;

int main(int argc, char **argv)
{
    std::string table;
    std::vector<char *> rest;
    // Starts at 0 to keep the program name, which benchmark::Initialize expects first. The table
    // option is taken out here, since the library does not know it.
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
    // Free memory at the top of the heap is returned only beyond 1 GiB, far above the 8 MB of a
    // column of 1e6 doubles.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    g_dir = rest[1];
    g_floor_module = rest[2];
    // Drops the two positional arguments, leaving the program name and the library's flags.
    rest.erase(rest.begin() + 1, rest.begin() + 3);
    int n = static_cast<int>(rest.size());
    benchmark::Initialize(&n, rest.data());
    // Has to come before the run, which covers only what is registered by then.
    register_all();
    Collector report;
    benchmark::RunSpecifiedBenchmarks(&report);
    benchmark::Shutdown();
    if (!table.empty())
        write_table(report.ns, table);
    return 0;
}
