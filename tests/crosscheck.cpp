// Cross-target check: the same random calls on two targets must give the
// same bits.  One target writes its results; another recomputes them and
// compares, value by value (any two NaNs count as equal: the arithmetic
// does not fix a NaN's sign or payload).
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
#include <vector>

#include "calls.h"
#include "crmath.h"

namespace {

const int kCalls = 2000;

std::uint64_t bits(double x)
{
    std::uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

// Whether two values' bits are the same, or both are NaNs.
bool same_value(const std::string &x, const std::string &y)
{
    if (x == y)
        return true;
    if (x.size() != 16 || y.size() != 16)
        return false;
    double a, b;
    const std::uint64_t ua = std::strtoull(x.c_str(), nullptr, 16), ub = std::strtoull(y.c_str(), nullptr, 16);
    std::memcpy(&a, &ua, sizeof a);
    std::memcpy(&b, &ub, sizeof b);
    return std::isnan(a) && std::isnan(b);
}

// Compares one line of results with another target's, value by value;
// counts the values and those that differ.  Returns whether they agree.
bool agree(const std::string &mine, const std::string &theirs, std::uint64_t &values, std::uint64_t &differing)
{
    std::istringstream a(mine), b(theirs);
    std::string x, y;
    bool ok = true;
    while (true) {
        const bool ga = static_cast<bool>(a >> x), gb = static_cast<bool>(b >> y);
        if (ga != gb)
            return false;
        if (!ga)
            return ok;
        values += x.size() == 16;
        if (!same_value(x, y)) {
            ok = false;
            ++differing;
        }
    }
}

// FNV-1a of the module's name: the same seed on every target.
std::uint64_t seed(const char *name)
{
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (; *name; ++name)
        h = (h ^ static_cast<unsigned char>(*name)) * 0x100000001B3ull;
    return h;
}

// The correctly rounded exp, log and pow themselves, on their hard cases
// and on random arguments over the models' ranges: lines of "function
// index bits..." with 500 results each (none when a file is missing).
std::vector<std::string> crmath_lines(const std::string &data_dir)
{
    std::vector<std::string> lines;
    auto emit = [&](const char *name, const std::vector<double> &r) {
        for (size_t i = 0; i < r.size(); i += 500) {
            char buf[24];
            std::ostringstream line;
            line << name << ' ' << i / 500;
            for (size_t j = i; j < r.size() && j < i + 500; ++j) {
                std::snprintf(buf, sizeof buf, " %016" PRIx64, bits(r[j]));
                line << buf;
            }
            lines.push_back(line.str());
        }
    };
    for (const char *name : {"exp", "log", "pow"}) {
        const bool two = name[0] == 'p';
        std::vector<double> r;
        std::ifstream in(data_dir + "/" + name + "-hard-cases.txt");
        if (!in) {
            std::printf("cannot open %s/%s-hard-cases.txt\n", data_dir.c_str(), name);
            return {};
        }
        std::string text;
        while (std::getline(in, text)) {
            char *end;
            const double x = std::strtod(text.c_str(), &end);
            const double y = two ? std::strtod(end, nullptr) : 0.0;
            r.push_back(name[0] == 'e' ? crm::exp(x) : name[0] == 'l' ? crm::log(x) : crm::pow(x, y));
        }
        th::Rng g(seed(name));
        for (int k = 0; k < 100000; ++k) {
            const double u = g.uniform(0.0, 1.0), v = g.uniform(0.0, 1.0);
            r.push_back(name[0] == 'e'   ? crm::exp(-50.0 + 100.0 * u)
                        : name[0] == 'l' ? crm::log(1e6 * (1.0 - u))
                                         : crm::pow(0.5 + 1.5 * u, 0.25 + 3.75 * v));
        }
        emit(name, r);
    }
    return lines;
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
        std::uint64_t values = 0, differing = 0;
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
            const bool bad = !agree(mine, theirs, values, differing);
            if (bad) {
                ++failures;
                std::printf("MISMATCH %s call %d\n  here:  %.300s\n  there: %.300s\n", gen.module, k, mine.c_str(),
                            theirs.c_str());
            }
        }
        if (!write)
            std::printf("%-18s %d calls, %" PRIu64 " values, %" PRIu64 " differ\n", gen.module, kCalls, values,
                        differing);
    }
    // exp, log and pow on their own.
    std::uint64_t values = 0, differing = 0;
    const std::vector<std::string> lines = crmath_lines(VOLK_DATA_DIR);
    int lines_differ = lines.empty();
    for (const std::string &mine : lines) {
        if (write) {
            out << mine << '\n';
            continue;
        }
        std::string theirs;
        std::getline(in, theirs);
        if (!agree(mine, theirs, values, differing) && ++lines_differ <= 3)
            std::printf("MISMATCH %.40s\n", mine.c_str());
    }
    if (!write)
        std::printf("%-18s %" PRIu64 " values, %" PRIu64 " differ\n", "exp, log, pow", values, differing);
    failures += lines_differ;
    if (failures)
        std::printf("%d calls differ\n", failures);
    return failures ? 1 : 0;
}
