// Writes crmath_tables.h, the tables of the correctly rounded exp, log and
// pow (crmath.cpp), to standard output.  Every value is computed by GNU MPFR
// at 600 bits and rounded once to the form the code reads:
//   doubles, with the rest of each value as a second double, and
//   fixed-point numbers of eight 32-bit limbs (two's complement, least
//   significant limb first, unit 2^-224) for the accurate paths.
// Build and run: g++ -O2 gen_crmath_tables.cpp -lmpfr -lgmp && ./a.out > crmath_tables.h
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <gmp.h>
#include <mpfr.h>

namespace {

const mpfr_prec_t PREC = 600;

struct Big {
    mpfr_t v;
    Big() { mpfr_init2(v, PREC); }
    ~Big() { mpfr_clear(v); }
    Big(const Big &) = delete;
    Big &operator=(const Big &) = delete;
};

void print_double(double d)
{
    if (d == 0)
        std::printf("0.0");
    else
        std::printf("%a", d);
}

// v rounded to nearest with `bits` significant bits.
double round_bits(const mpfr_t v, int bits)
{
    mpfr_t t;
    mpfr_init2(t, bits);
    mpfr_set(t, v, MPFR_RNDN);
    const double d = mpfr_get_d(t, MPFR_RNDN);
    mpfr_clear(t);
    return d;
}

// v rounded to nearest on the grid of multiples of 2^-g.
double round_grid(const mpfr_t v, int g)
{
    Big t;
    mpfr_mul_2si(t.v, v, g, MPFR_RNDN);
    mpfr_rint(t.v, t.v, MPFR_RNDN);
    mpfr_mul_2si(t.v, t.v, -g, MPFR_RNDN);
    return mpfr_get_d(t.v, MPFR_RNDN);
}

// Subtracts d from v in place (exact at PREC bits).
void take(mpfr_t v, double d) { mpfr_sub_d(v, v, d, MPFR_RNDN); }

// v as eight limbs of a 256-bit two's complement integer, round(v * 2^224).
void print_fixed(const mpfr_t v)
{
    Big t;
    mpfr_mul_2si(t.v, v, 224, MPFR_RNDN);
    mpz_t z, m;
    mpz_inits(z, m, nullptr);
    mpfr_get_z(z, t.v, MPFR_RNDN);
    mpz_set_ui(m, 1);
    mpz_mul_2exp(m, m, 256);
    mpz_mod(z, z, m);  // two's complement
    std::printf("{");
    for (int i = 0; i < 8; ++i) {
        mpz_t limb;
        mpz_init(limb);
        mpz_fdiv_r_2exp(limb, z, 32);
        std::printf("0x%08lxu%s", mpz_get_ui(limb), i < 7 ? ", " : "");
        mpz_fdiv_q_2exp(z, z, 32);
        mpz_clear(limb);
    }
    std::printf("}");
    mpz_clears(z, m, nullptr);
}

// v = 2^(j / 512).
void exp2_512(mpfr_t v, int j)
{
    mpfr_set_si(v, j, MPFR_RNDN);
    mpfr_div_si(v, v, 512, MPFR_RNDN);
    mpfr_exp2(v, v, MPFR_RNDN);
}

// 2^(j / 512) for j = 0 .. 511: the double nearest, the rest, and the
// first split into 26 and 27 significant bits (for exact products).
void exp_table()
{
    std::printf("const double EXP_T[512][4] = {\n");
    for (int j = 0; j < 512; ++j) {
        Big v;
        exp2_512(v.v, j);
        const double h = mpfr_get_d(v.v, MPFR_RNDN);
        take(v.v, h);
        const double t = 134217729.0 * h, hh = t - (t - h);
        std::printf("    {");
        print_double(h);
        std::printf(", ");
        print_double(mpfr_get_d(v.v, MPFR_RNDN));
        std::printf(", ");
        print_double(hh);
        std::printf(", ");
        print_double(h - hh);
        std::printf("},\n");
    }
    std::printf("};\n\n");
    std::printf("const Limbs FX_EXP_T[512] = {\n");
    for (int j = 0; j < 512; ++j) {
        Big v;
        exp2_512(v.v, j);
        std::printf("    ");
        print_fixed(v.v);
        std::printf(",\n");
    }
    std::printf("};\n\n");
}

double from_bits(uint64_t b)
{
    double d;
    std::memcpy(&d, &b, sizeof d);
    return d;
}

}  // namespace

// g(z) = (log1p(z) - z + z^2/2) / z^3, for z != 0.
void log1p_tail(mpfr_t g, const mpfr_t z)
{
    Big t;
    mpfr_log1p(g, z, MPFR_RNDN);
    mpfr_sub(g, g, z, MPFR_RNDN);
    mpfr_sqr(t.v, z, MPFR_RNDN);
    mpfr_div_2si(t.v, t.v, 1, MPFR_RNDN);
    mpfr_add(g, g, t.v, MPFR_RNDN);
    mpfr_pow_ui(t.v, z, 3, MPFR_RNDN);
    mpfr_div(g, g, t.v, MPFR_RNDN);
}

// The quick log's polynomial: g on [-a, a] by its interpolant of degree 3
// at the Chebyshev nodes (within a small factor of the best polynomial),
// its coefficients rounded to doubles; prints them and their largest error
// on 4,001 points.
void log_poly(double a)
{
    const int n = 4;
    Big m[n][n + 1], pi, t;
    mpfr_const_pi(pi.v, MPFR_RNDN);
    for (int k = 0; k < n; ++k) {
        // z_k = a cos((2k + 1) pi / 2n); row k: 1, z_k, z_k^2, z_k^3 | g(z_k).
        mpfr_mul_si(t.v, pi.v, 2 * k + 1, MPFR_RNDN);
        mpfr_div_si(t.v, t.v, 2 * n, MPFR_RNDN);
        mpfr_cos(t.v, t.v, MPFR_RNDN);
        mpfr_mul_d(t.v, t.v, a, MPFR_RNDN);
        for (int j = 0; j < n; ++j)
            mpfr_pow_ui(m[k][j].v, t.v, j, MPFR_RNDN);
        log1p_tail(m[k][n].v, t.v);
    }
    // Gauss-Jordan elimination; the nodes are distinct, and the pivots are
    // nonzero without exchanges (Vandermonde's leading minors).
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r) {
            if (r == c)
                continue;
            mpfr_div(t.v, m[r][c].v, m[c][c].v, MPFR_RNDN);
            for (int j = c; j <= n; ++j) {
                Big u;
                mpfr_mul(u.v, t.v, m[c][j].v, MPFR_RNDN);
                mpfr_sub(m[r][j].v, m[r][j].v, u.v, MPFR_RNDN);
            }
        }
    double coef[n];
    for (int j = 0; j < n; ++j) {
        mpfr_div(t.v, m[j][n].v, m[j][j].v, MPFR_RNDN);
        coef[j] = mpfr_get_d(t.v, MPFR_RNDN);
    }
    Big worst, g, p;
    mpfr_set_zero(worst.v, 1);
    for (int k = -2000; k <= 2000; ++k) {
        if (k == 0)
            continue;
        mpfr_set_d(t.v, a, MPFR_RNDN);
        mpfr_mul_si(t.v, t.v, k, MPFR_RNDN);
        mpfr_div_si(t.v, t.v, 2000, MPFR_RNDN);
        log1p_tail(g.v, t.v);
        mpfr_set_d(p.v, coef[n - 1], MPFR_RNDN);
        for (int j = n - 2; j >= 0; --j) {
            mpfr_mul(p.v, p.v, t.v, MPFR_RNDN);
            mpfr_add_d(p.v, p.v, coef[j], MPFR_RNDN);
        }
        mpfr_sub(p.v, p.v, g.v, MPFR_RNDN);
        mpfr_abs(p.v, p.v, MPFR_RNDN);
        mpfr_max(worst.v, worst.v, p.v, MPFR_RNDN);
    }
    std::printf("// log1p(z) = z - z^2/2 + z^3 (P0 + P1 z + P2 z^2 + P3 z^3) within 2^%.2f |z|^3 on |z| < 2^%.2f.\n",
                std::log2(mpfr_get_d(worst.v, MPFR_RNDU)), std::log2(a));
    std::printf("const double LOG_P[4] = {");
    for (int j = 0; j < n; ++j) {
        print_double(coef[j]);
        std::printf(j < n - 1 ? ", " : "};\n");
    }
}

int main()
{
    std::printf("// Generated by gen_crmath_tables.cpp with GNU MPFR: do not edit.\n");
    std::printf("// Tables and constants of the correctly rounded exp, log and pow.\n\n");

    Big ln2, c;
    mpfr_const_log2(ln2.v, MPFR_RNDN);

    std::printf("typedef uint32_t Limbs[8];\n");
    // exp: x = k ln2 / 512 + r.  ln2/512 in three parts, the first of 32
    // bits and the second of 33, so that k times each is exact for |k| < 2^20.
    {
        Big v;
        mpfr_div_si(v.v, ln2.v, 512, MPFR_RNDN);
        const double l1 = round_bits(v.v, 32);
        take(v.v, l1);
        const double l2 = round_bits(v.v, 33);
        take(v.v, l2);
        const double l3 = mpfr_get_d(v.v, MPFR_RNDN);
        mpfr_si_div(c.v, 512, ln2.v, MPFR_RNDN);
        std::printf("const double EXP_INV = ");
        print_double(mpfr_get_d(c.v, MPFR_RNDN));
        std::printf(";  // 512 / ln 2\n");
        std::printf("const double EXP_L1 = ");
        print_double(l1);
        std::printf(", EXP_L2 = ");
        print_double(l2);
        std::printf(", EXP_L3 = ");
        print_double(l3);
        std::printf(";  // ln 2 / 512\n");
        // log: ln 2 in two parts, the first on the grid of 2^-42.
        Big w;
        mpfr_set(w.v, ln2.v, MPFR_RNDN);
        const double h = round_grid(w.v, 42);
        take(w.v, h);
        std::printf("const double LN2_HI = ");
        print_double(h);
        std::printf(", LN2_LO = ");
        print_double(mpfr_get_d(w.v, MPFR_RNDN));
        std::printf(";\n\n");
    }
    exp_table();

    // log: x = 2^e m, m in [OFF, 2 OFF), split by the index i = the next 9
    // bits of (bits(x) - OFF) into 512 intervals [L, R); 1 lies in the middle
    // of interval 256.  c approximates 1/m on the interval with 10
    // significant bits (1 on interval 256), so that (m - L) c (43 + 10 bits)
    // is exact, and so is z = m c - 1 = (L c - 1) + (m - L) c, on the grid
    // of 2^-62 and below 2^-9.  The table holds c, L c - 1, -log(c) on the
    // grid of 2^-42 and the rest.  Of c's two neighbours of 10 bits, the one
    // with the smaller bound on the quick path's error relative to the
    // result (for e = 0, the largest z^2 / |log m|) is taken.
    const uint64_t off = 0x3ff0000000000000ull - (1ull << 42) - (1ull << 51);
    std::printf("const uint64_t LOG_OFF = 0x%016" PRIx64 "ull;\n", off);
    double cs[512], zmax = 0, ratio = 0;
    for (int i = 0; i < 512; ++i) {
        const double lo = from_bits(off + (uint64_t(i) << 43));
        const double hi = from_bits(off + (uint64_t(i + 1) << 43));
        if (lo <= 1.0 && 1.0 < hi) {
            cs[i] = 1.0;
            zmax = std::fmax(zmax, std::fmax(1.0 - lo, hi - 1.0));
            continue;
        }
        const double mid = 2.0 / (lo + hi);  // within 2^-52 of 1/mid: only a start for the rounding
        const double up = std::ldexp(std::ceil(std::ldexp(mid, 9 - std::ilogb(mid))), std::ilogb(mid) - 9);
        const double down = std::ldexp(std::floor(std::ldexp(mid, 9 - std::ilogb(mid))), std::ilogb(mid) - 9);
        double best = INFINITY, bz = 0;
        for (double c : {down, up}) {
            // The largest |z| and z^2 / |log m| over the interval, on 257 points.
            double z = 0, r = 0;
            for (int k = 0; k <= 256; ++k) {
                const double m = lo + (hi - lo) * k / 256, zm = m * c - 1.0;
                z = std::fmax(z, std::fabs(zm));
                r = std::fmax(r, zm * zm / std::fabs(std::log(m)));
            }
            if (r < best) {
                best = r;
                bz = z;
                cs[i] = c;
            }
        }
        ratio = std::fmax(ratio, best);
        zmax = std::fmax(zmax, bz);
    }
    std::printf("// |z| < 2^%.2f; z^2 / |log m| < 2^%.2f.\n", std::log2(zmax), std::log2(ratio));
    log_poly(zmax);
    std::printf("const double LOG_T[512][4] = {\n");
    for (int i = 0; i < 512; ++i) {
        const double lo = from_bits(off + (uint64_t(i) << 43));
        Big v, w;
        // L c - 1 must be exact.
        mpfr_set_d(w.v, lo, MPFR_RNDN);
        mpfr_mul_d(w.v, w.v, cs[i], MPFR_RNDN);
        mpfr_sub_ui(w.v, w.v, 1, MPFR_RNDN);
        const double d = lo * cs[i] - 1.0;
        if (mpfr_cmp_d(w.v, d) != 0) {
            std::fprintf(stderr, "L c - 1 is not exact at %d\n", i);
            return 1;
        }
        mpfr_set_d(v.v, cs[i], MPFR_RNDN);
        mpfr_log(v.v, v.v, MPFR_RNDN);
        mpfr_neg(v.v, v.v, MPFR_RNDN);
        const double h = round_grid(v.v, 42);
        take(v.v, h);
        std::printf("    {");
        print_double(cs[i]);
        std::printf(", ");
        print_double(d);
        std::printf(", ");
        print_double(h);
        std::printf(", ");
        print_double(mpfr_get_d(v.v, MPFR_RNDN));
        std::printf("},\n");
    }
    std::printf("};\n\n");

    // The accurate paths' fixed-point values.
    std::printf("const Limbs FX_LN2 = ");
    print_fixed(ln2.v);
    std::printf(";\n");
    mpfr_div_si(c.v, ln2.v, 512, MPFR_RNDN);
    std::printf("const Limbs FX_LN2N = ");
    print_fixed(c.v);
    std::printf(";\n\n");
    std::printf("const Limbs FX_LOGC[512] = {\n");
    for (int i = 0; i < 512; ++i) {
        Big v;
        mpfr_set_d(v.v, cs[i], MPFR_RNDN);
        mpfr_log(v.v, v.v, MPFR_RNDN);
        mpfr_neg(v.v, v.v, MPFR_RNDN);
        std::printf("    ");
        print_fixed(v.v);
        std::printf(",\n");
    }
    std::printf("};\n");
    return 0;
}
