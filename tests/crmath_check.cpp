// Compares the correctly rounded exp, log and pow with GNU MPFR, bit for bit.
//   crmath_check COUNT SEED [DATA_DIR] [exp|log|pow ...]
// For each function: COUNT random arguments over the ranges the models use,
// COUNT over all bit patterns, the special values and, with DATA_DIR, the
// hard cases of DATA_DIR/<function>-hard-cases.txt.  Prints the mismatches
// (the first few in full) and exits 1 if there is any.
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <mpfr.h>

#include "crmath.h"

namespace {

// Draws arguments for exp, log and pow, evaluates each with the crm function and with MPFR at
// double precision, and counts the results that differ. A table in main gives each function its
// two evaluators and two argument generators; one loop runs them into four tallies, whose
// mismatches decide the exit code. The reference functions rely on MPFR's exponent range, which
// main must narrow before the first comparison. All random arguments come from one seeded
// generator, so the same command line repeats them.
uint64_t bits(double d)
{
    uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

double from_bits(uint64_t u)
{
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
}

// MPFR's result rounded as a double, subnormals included.
double reference(int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), double x)
{
    mpfr_t a, y;
    mpfr_inits2(53, a, y, (mpfr_ptr) nullptr);
    mpfr_set_d(a, x, MPFR_RNDN);
    // f returns the sign of its rounding error. mpfr_subnormalize needs it to avoid a double
    // rounding when a result already rounded to 53 bits has to lose more of them.
    int i = f(y, a, MPFR_RNDN);
    i = mpfr_check_range(y, i, MPFR_RNDN);
    mpfr_subnormalize(y, i, MPFR_RNDN);
    const double r = mpfr_get_d(y, MPFR_RNDN);
    mpfr_clears(a, y, (mpfr_ptr) nullptr);
    return r;
}

double reference_pow(double x, double y)
{
    mpfr_t a, b, r;
    mpfr_inits2(53, a, b, r, (mpfr_ptr) nullptr);
    mpfr_set_d(a, x, MPFR_RNDN);
    mpfr_set_d(b, y, MPFR_RNDN);
    int i = mpfr_pow(r, a, b, MPFR_RNDN);
    i = mpfr_check_range(r, i, MPFR_RNDN);
    mpfr_subnormalize(r, i, MPFR_RNDN);
    const double v = mpfr_get_d(r, MPFR_RNDN);
    mpfr_clears(a, b, r, (mpfr_ptr) nullptr);
    return v;
}

bool same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || bits(a) == bits(b); }

struct Tally {
    std::string name;
    long count = 0, mismatches = 0;
    void check(double got, double want, double x, double y, bool two)
    {
        ++count;
        if (same(got, want))
            return;
        // The increment runs on every mismatch, so the total stays complete though only five are
        // printed.
        if (++mismatches <= 5) {
            if (two)
                std::printf("  %s(%a, %a) = %a, exact rounding %a\n", name.c_str(), x, y, got, want);
            else
                std::printf("  %s(%a) = %a, exact rounding %a\n", name.c_str(), x, got, want);
        }
    }
    void report() const { std::printf("%-28s %10ld arguments %6ld mismatches\n", name.c_str(), count, mismatches); }
};

// Reads with strtod, which takes hexadecimal floats as well as decimal ones. A file that cannot be
// opened gives an empty list.
std::vector<std::vector<double>> read_cases(const std::string &path, int per_line)
{
    std::vector<std::vector<double>> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const char *p = line.c_str();
        char *end;
        std::vector<double> v;
        for (int k = 0; k < per_line; ++k) {
            v.push_back(std::strtod(p, &end));
            if (end == p)
                break;
            p = end;
        }
        if (int(v.size()) == per_line)
            out.push_back(v);
    }
    return out;
}

const double INF = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Besides zeros, infinities and NaN, these straddle exp's limits: 709.782712893384 still gives a
// finite result and 709.7827128933841 overflows; -745.1332191019411 gives the smallest subnormal
// and -745.1332191019412 gives 0. The powers of two around 2^-53 test exp where it rounds to 1 or
// next to it.
std::vector<double> specials()
{
    return {0.0,
            -0.0,
            INF,
            -INF,
            NaN,
            1.0,
            -1.0,
            2.0,
            0.5,
            -0.5,
            0x1p-1074,
            -0x1p-1074,
            0x1p-1022,
            0x1.fffffffffffffp1023,
            -0x1.fffffffffffffp1023,
            709.782712893384,
            709.7827128933841,
            -745.1332191019411,
            -745.1332191019412,
            -708.3964185322641,
            0x1p-60,
            -0x1p-60,
            0x1p-54,
            -0x1p-54,
            0x1p-53,
            -0x1p-53,
            3.0,
            -3.0,
            0.25,
            10.0,
            1e-300,
            1e300};
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: crmath_check COUNT SEED [DATA_DIR] [exp|log|pow ...]\n");
        return 2;
    }
    const long n = std::atol(argv[1]);
    const unsigned long seed = std::strtoul(argv[2], nullptr, 10);
    const std::string data = argc > 3 ? argv[3] : "";
    std::vector<std::string> which;
    for (int i = 4; i < argc; ++i)
        which.push_back(argv[i]);
    auto wanted = [&](const char *f) {
        if (which.empty())
            return true;
        for (auto &w : which)
            if (w == f)
                return true;
        return false;
    };
    // MPFR's significands lie in [0.5, 1), so its exponents are one above the usual: the smallest
    // subnormal, 2^-1074, is 0.5 * 2^-1073, and finite doubles stay below 2^1024. With a wider
    // range, mpfr_subnormalize would not round as a double does.
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto any_bits = [&] { return from_bits(rng()); };
    // Each function: ours, MPFR's, its arguments over the models' range and
    // over all bit patterns (call i of n; y unused for exp and log).
    struct Function {
        const char *name, *range;
        bool two;
        std::function<double(double, double)> ours, exact;
        std::function<void(long, double &, double &)> in_range, any;
    };
    // The generators share rng by reference, so selecting fewer functions changes the arguments
    // the later ones get.
    const std::vector<Function> functions = {
        {"exp", "on [-50, 50]", false, [](double x, double) { return crm::exp(x); },
         [](double x, double) { return reference(mpfr_exp, x); },
         [&](long, double &x, double &) { x = -50.0 + 100.0 * unit(rng); },
         [&](long i, double &x, double &) {
             // Mostly uniform exponents where exp is neither 1 nor 0 or Inf.
             x = any_bits();
             // The magnitude is scaled into [0.5, 1), then by 2^10 down to 2^-61; every eighth
             // argument keeps its raw bits.
             if (i % 8)
                 x = std::ldexp(std::fabs(x) / std::ldexp(1.0, std::ilogb(std::fabs(x)) + 1), -int(rng() % 72) + 10) *
                     (rng() & 1 ? -1 : 1);
             if (std::isnan(x))
                 x = 1.5;
         }},
        {"log", "on (0, 1e6]", false, [](double x, double) { return crm::log(x); },
         [](double x, double) { return reference(mpfr_log, x); },
         [&](long i, double &x, double &) {
             // 1 - unit keeps 0 out of the range. Every fourth argument lies close to 1 instead,
             // where log is near 0.
             x = i % 4 ? 1e6 * (1.0 - unit(rng)) : 1.0 + (unit(rng) - 0.5) * std::ldexp(1.0, -int(rng() % 50));
         },
         [&](long i, double &x, double &) {
             x = any_bits();
             if (i % 8)
                 x = std::fabs(x);
         }},
        {"pow", "x near 1, y in [.25, 4]", true, [](double x, double y) { return crm::pow(x, y); },
         [](double x, double y) { return reference_pow(x, y); },
         [&](long i, double &x, double &y) {
             x = 1.0 + (unit(rng) - 0.5) * std::ldexp(1.0, -int(rng() % 20));
             y = i % 16 ? 0.25 + 3.75 * unit(rng) : double(int(rng() % 16)) * 0.25;  // now and then exact powers
         },
         [&](long i, double &x, double &y) {
             x = any_bits();
             y = any_bits();
             if (i % 4) {  // results mostly in range
                 x = std::fabs(x);
                 // Scales |y| into [1, 2) and then down by up to 2^39, keeping its sign. A zero or
                 // infinite y turns into NaN in the division, and the next test replaces it by
                 // 0.5.
                 y = std::ldexp(y / std::ldexp(1.0, std::ilogb(y)), -int(rng() % 40));
                 if (std::isnan(y))
                     y = 0.5;
             }
         }},
    };
    std::vector<Tally> all;
    for (const Function &f : functions) {
        if (!wanted(f.name))
            continue;
        const std::string name = f.name;
        Tally range{name + " " + f.range}, any{name + " on all bit patterns"}, special{name + " special values"},
            hard{name + " hard cases"};
        auto check = [&](Tally &t, double x, double y) { t.check(f.ours(x, y), f.exact(x, y), x, y, f.two); };
        double x = 0, y = 0;
        for (long i = 0; i < n; ++i) {
            f.in_range(i, x, y);
            check(range, x, y);
        }
        for (long i = 0; i < n; ++i) {
            f.any(i, x, y);
            check(any, x, y);
        }
        // pow gets every pair of the 32 values, 1,024 in all; exp and log get each value once.
        for (double u : specials())
            for (double v : f.two ? specials() : std::vector<double>{0.0})
                check(special, u, v);
        if (!data.empty())
            for (auto &c : read_cases(data + "/" + name + "-hard-cases.txt", f.two ? 2 : 1))
                check(hard, c[0], f.two ? c[1] : 0.0);
        all.insert(all.end(), {range, any, special, hard});
    }
    long bad = 0;
    for (auto &t : all) {
        // A tally without arguments, such as the hard cases when no directory is given, is left
        // out of the report.
        if (t.count == 0)
            continue;
        t.report();
        bad += t.mismatches;
    }
    std::printf("%s\n", bad ? "MISMATCHES FOUND" : "no mismatches");
    return bad ? 1 : 0;
}
