// Cross-target check: the same random calls on two targets must give the
// same bits.  One target writes its results; another recomputes them and
// compares.  Modules that call exp, log or pow may differ by a few ULP
// between C libraries: those differences are counted and reported.
//
//   crosscheck write <module dir> <file>
//   crosscheck compare <module dir> <file>
//   crosscheck export <module dir> <file>   cases and results, for another host
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "calls.h"

namespace {

const int kCalls = 2000;

std::uint64_t bits(double x)
{
    std::uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

// Distance in representable doubles (0 for identical bits; any two NaNs
// are equal, since the arithmetic does not fix a NaN's sign or payload).
std::uint64_t ulps(std::uint64_t a, std::uint64_t b)
{
    double x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    if (std::isnan(x) && std::isnan(y))
        return 0;
    auto ord = [](std::uint64_t u) -> std::int64_t {
        return (u >> 63) ? -static_cast<std::int64_t>(u & 0x7FFFFFFFFFFFFFFFull)
                         : static_cast<std::int64_t>(u);
    };
    const std::int64_t d = ord(a) - ord(b);
    return static_cast<std::uint64_t>(d < 0 ? -d : d);
}

// FNV-1a of the module's name: the same seed on every target.
std::uint64_t seed(const char *name)
{
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (; *name; ++name)
        h = (h ^ static_cast<unsigned char>(*name)) * 0x100000001B3ull;
    return h;
}

// One line per call: module, call number, then each output as
// "rows cols bits..." or the error text.
std::string run(const std::string &dir, const th::Generator &gen, th::Rng &g, int k)
{
    th::RandomCall c = gen.make(g);
    th::Result r = th::module(dir, gen.module).call(c.nlhs, c.in.ptrs());
    std::ostringstream line;
    line << gen.module << ' ' << k;
    if (!r.ok()) {
        line << " error " << r.error;
        return line.str();
    }
    for (const th::Array &o : r.out) {
        if (!o)
            continue;
        line << " | " << mxGetM(o.get()) << ' ' << mxGetN(o.get());
        char hex[20];
        for (double x : mexhost::values(o.get())) {
            std::snprintf(hex, sizeof hex, " %016" PRIx64, bits(x));
            line << hex;
        }
    }
    return line.str();
}

}  // namespace

void put(std::ostream &out, const char *tag, const mxArray *a)
{
    out << tag << ' ' << mxGetM(a) << ' ' << mxGetN(a);
    char hex[20];
    for (double x : mexhost::values(a)) {
        std::snprintf(hex, sizeof hex, " %016" PRIx64, bits(x));
        out << hex;
    }
    out << '\n';
}

// Every module's random calls with their inputs and outputs, a line each:
// "call <module> <nlhs>", "in <rows> <cols> <bits>...", "out ...".
int export_cases(const std::string &dir, const char *file, int calls)
{
    std::ofstream out(file);
    for (const th::Generator &gen : th::generators()) {
        th::Rng g(seed(gen.module));
        for (int k = 0; k < calls; ++k) {
            th::RandomCall c = gen.make(g);
            const int nlhs = c.nlhs > 0 ? c.nlhs : 1;
            th::Result r = th::module(dir, gen.module).call(nlhs, c.in.ptrs());
            if (!r.ok()) {
                std::printf("REFUSED %s: %s\n", gen.module, r.error.c_str());
                return 1;
            }
            out << "call " << gen.module << ' ' << nlhs << '\n';
            for (const th::Array &a : c.in.a)
                put(out, "in", a.get());
            for (const th::Array &a : r.out)
                put(out, "out", a.get());
        }
    }
    out << "end\n";
    return out.good() ? 0 : 1;
}

int main(int argc, char **argv)
{
    if (argc == 4 && !std::strcmp(argv[1], "export"))
        return export_cases(argv[2], argv[3], 250);
    if (argc < 4 || (std::strcmp(argv[1], "write") && std::strcmp(argv[1], "compare"))) {
        std::fprintf(stderr, "usage: crosscheck write|compare <module dir> <file>\n");
        return 2;
    }
    const std::string dir = argv[2];
    const bool write = !std::strcmp(argv[1], "write");
    std::ofstream out;
    std::ifstream in;
    if (write)
        out.open(argv[3]);
    else
        in.open(argv[3]);
    if (!(write ? out.good() : in.good())) {
        std::fprintf(stderr, "cannot open %s\n", argv[3]);
        return 2;
    }

    int failures = 0;
    for (const th::Generator &gen : th::generators()) {
        th::Rng g(seed(gen.module));
        std::uint64_t values = 0, differing = 0, worst = 0;
        for (int k = 0; k < kCalls; ++k) {
            const std::string mine = run(dir, gen, g, k);
            if (mine.find(" error ") != std::string::npos) {
                ++failures;  // every generated call lies inside the limits
                std::printf("REFUSED %s\n", mine.c_str());
            }
            if (write) {
                out << mine << '\n';
                continue;
            }
            std::string theirs;
            std::getline(in, theirs);
            if (mine == theirs) {
                std::istringstream s(mine);
                std::string w;
                while (s >> w)
                    values += w.size() == 16;
                continue;
            }
            // Compare value by value, allowing each module its ULP differences.
            std::istringstream a(mine), b(theirs);
            std::string x, y;
            bool bad = false;
            while (true) {
                const bool ga = static_cast<bool>(a >> x), gb = static_cast<bool>(b >> y);
                if (ga != gb) {
                    bad = true;
                    break;
                }
                if (!ga)
                    break;
                if (x == y) {
                    values += x.size() == 16;
                    continue;
                }
                if (x.size() != 16 || y.size() != 16) {
                    bad = true;
                    break;
                }
                const std::uint64_t d =
                    ulps(std::strtoull(x.c_str(), nullptr, 16), std::strtoull(y.c_str(), nullptr, 16));
                ++values;
                if (d == 0)  // NaNs of another sign or payload
                    continue;
                ++differing;
                worst = d > worst ? d : worst;
                if (d > gen.ulps)
                    bad = true;
            }
            if (bad) {
                ++failures;
                std::printf("MISMATCH %s call %d\n  here:  %.300s\n  there: %.300s\n", gen.module, k,
                            mine.c_str(), theirs.c_str());
            }
        }
        if (!write)
            std::printf("%-18s %d calls, %" PRIu64 " values, %" PRIu64
                        " differ (%.3f%%), largest difference %" PRIu64 " ulp\n",
                        gen.module, kCalls, values, differing,
                        values ? 100.0 * static_cast<double>(differing) / static_cast<double>(values) : 0.0,
                        worst);
    }
    if (failures)
        std::printf("%d calls differ beyond their module's allowance\n", failures);
    return failures ? 1 : 0;
}
