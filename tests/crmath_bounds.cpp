// Holds the error bounds of exp's and log's first tries against GNU MPFR:
// for each argument, |hi + lo - f(x)| plus the rounding test's own
// allowance, 2^-53 (|lo| + err), must stay within err.  A bound that is
// too small would let a wrongly rounded result through only when the
// exact value falls near a midpoint, which random arguments seldom hit;
// here every argument measures the bound itself.  Prints the largest share
// of err used; exits 1 if any exceeds it.
//   crmath_bounds COUNT SEED
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>

#include <mpfr.h>

#include "crmath_paths.h"

namespace {

// |hi + lo - f(x)| rounded up, from MPFR at 300 bits.
double distance(int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), double x, double hi, double lo)
{
    mpfr_t a, y;
    mpfr_inits2(300, a, y, (mpfr_ptr) nullptr);
    mpfr_set_d(a, x, MPFR_RNDN);
    f(y, a, MPFR_RNDN);
    mpfr_sub_d(y, y, hi, MPFR_RNDN);
    mpfr_sub_d(y, y, lo, MPFR_RNDN);
    const double d = std::fabs(mpfr_get_d(y, MPFR_RNDU));
    mpfr_clears(a, y, (mpfr_ptr) nullptr);
    return d;
}

struct Worst {
    const char *name;
    long count = 0, over = 0;
    double share = 0, at = 0;
    void check(int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), double x, const crm::paths::FirstTry &t)
    {
        ++count;
        const double err = std::fabs(t.err);
        const double need = distance(f, x, t.hi, t.lo) + 0x1p-53 * (std::fabs(t.lo) + err);
        const double s = need / err;
        if (s > share) {
            share = s;
            at = x;
        }
        if (s > 1 && ++over <= 5)
            std::printf("  %s(%a): the error and the test's rounding take %.3f of err\n", name, x, s);
    }
    void report() const
    {
        std::printf("%-30s %9ld arguments, largest share of the bound %.3f (at %a), %ld over\n", name, count, share, at,
                    over);
    }
};

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: crmath_bounds COUNT SEED\n");
        return 2;
    }
    const long n = std::atol(argv[1]);
    std::mt19937_64 rng(std::strtoul(argv[2], nullptr, 10));
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double step = 0.693147180559945309 / 512;  // ln 2 / 512

    Worst exp_any{"exp, |x| < 512"}, exp_edge{"exp, |r| at its largest"};
    for (long i = 0; i < n; ++i) {
        double x = std::ldexp(unit(rng), -int(rng() % 60)) * 512.0 * (rng() & 1 ? 1 : -1);
        if (std::fabs(x) < 0x1p-60)
            x = 0x1p-60;
        exp_any.check(mpfr_exp, x, crm::paths::exp_first(x));
        // Halfway between two table points, where the reduced argument is
        // largest.
        const double k = std::floor((unit(rng) * 2 - 1) * (511.0 / step));
        const double h = (k + 0.5 + (unit(rng) - 0.5) * 1e-6) * step;
        if (std::fabs(h) >= 0x1p-60 && std::fabs(h) < 512)
            exp_edge.check(mpfr_exp, h, crm::paths::exp_first(h));
    }

    Worst log_near{"log, x in [0.5, 2)"}, log_any{"log, x positive normal"}, log_edge{"log, at the intervals' ends"};
    for (long i = 0; i < n; ++i) {
        const double x = 0.5 + 1.5 * unit(rng);
        log_near.check(mpfr_log, x, crm::paths::log_first(x));
        double y = std::ldexp(1.0 + unit(rng), int(rng() % 2046) - 1022);
        log_any.check(mpfr_log, y, crm::paths::log_first(y));
    }
    // Both ends of each of log's 512 intervals, where |z| is largest: in
    // the bits of the reduced m, the start 0x3fe7fc0000000000 plus i 2^43;
    // a few doubles either side, in the binades around 1 and a few others.
    for (int e : {-1021, -3, -1, 0, 1, 7, 1000})
        for (uint64_t i = 0; i <= 512; ++i)
            for (int d = -3; d <= 3; ++d) {
                uint64_t b = 0x3fe7fc0000000000ull + (i << 43) + uint64_t(int64_t(d));
                double m;
                std::memcpy(&m, &b, sizeof m);
                const double x = std::ldexp(m, e);
                log_edge.check(mpfr_log, x, crm::paths::log_first(x));
            }
    exp_any.report();
    exp_edge.report();
    log_near.report();
    log_any.report();
    log_edge.report();
    const long over = exp_any.over + exp_edge.over + log_near.over + log_any.over + log_edge.over;
    std::printf("%s\n", over ? "BOUNDS EXCEEDED" : "every error within its bound");
    return over ? 1 : 0;
}
