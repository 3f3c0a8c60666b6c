// Correctly rounded exp, log and pow.
//
// Each function has two paths.  The fast path computes the result as an
// unevaluated sum H + L of two doubles with a known bound on its relative
// error (2^-70 or better; the bounds below carry a factor of 8 or more of
// margin), and returns the rounding of H + L when both ends of the error
// interval round to the same double.  Otherwise (about one call in 2^16)
// the accurate path recomputes the result in fixed point with 224
// fraction bits, whose error is below 2^-200 of the result: the known
// hardest arguments need about 2^-160.
//
// Double-double steps use Dekker's and Knuth's error-free transformations,
// which need round-to-nearest doubles and no contraction into fused
// multiply-adds (the build passes -ffp-contract=off, and SSE2 on 32-bit x86).
#include "crmath.h"
#include "crmath_paths.h"

#include <cmath>
#include <cstdint>
#include <cstring>

// The accurate paths stay out of line, so that the fast paths need no
// stack frame.
#define CRM_COLD __attribute__((noinline, cold))

namespace crm {
namespace {

#include "crmath_tables.h"

inline uint64_t bits_of(double d)
{
    uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

inline double from_bits(uint64_t u)
{
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
}

const double INF = from_bits(0x7ff0000000000000u);

// 2^n for -1074 <= n <= 1023.
inline double pow2(int n)
{
    return n >= -1022 ? from_bits(uint64_t(n + 1023) << 52) : from_bits(uint64_t(1) << (n + 1074));
}

// ---------------------------------------------------------------------------
// Error-free transformations.

// s + e = a + b exactly.
inline void two_sum(double a, double b, double &s, double &e)
{
    s = a + b;
    const double bb = s - a;
    e = (a - (s - bb)) + (b - bb);
}

// s + e = a + b exactly, when |a| >= |b| (or a = 0).
inline void fast_two_sum(double a, double b, double &s, double &e)
{
    s = a + b;
    e = b - (s - a);
}

// a = h + l with h of 26 significant bits and l of 27.
inline void split(double a, double &h, double &l)
{
    const double t = 134217729.0 * a;  // 2^27 + 1
    h = t - (t - a);
    l = a - h;
}

// p + e = a * b exactly (no overflow), a = ah + al split as above.
inline void two_prod(double a, double ah, double al, double b, double &p, double &e)
{
    double bh, bl;
    split(b, bh, bl);
    p = a * b;
    e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}

// p + e = a * a exactly (no overflow).
inline void two_square(double a, double &p, double &e)
{
    double ah, al;
    split(a, ah, al);
    p = a * a;
    e = ((ah * ah - p) + 2.0 * (ah * al)) + al * al;
}

// Whether every value within err of hi + lo rounds to the same double,
// err including 2^-53 |lo| for the rounding of lo -+ err; r is hi + lo
// rounded, which is then that double (rounding is monotonic, and hi + lo
// lies between the two ends).  The result's chain is the one sum: the
// test's two sums run beside it and only decide whether to go on.
inline bool rounds_alike(double hi, double lo, double err, double &r)
{
    r = hi + lo;
    return hi + (lo + err) == hi + (lo - err);
}

// ---------------------------------------------------------------------------
// Fixed point for the accurate paths: a 256-bit two's complement integer in
// eight 32-bit limbs, least significant first, in units of 2^-224 (so the
// top limb is the signed integer part).  Products truncate, each step
// losing less than a unit or two.

struct Fx {
    uint32_t w[8];
};

Fx fx_load(const uint32_t *src)
{
    Fx r;
    std::memcpy(r.w, src, sizeof r.w);
    return r;
}

bool fx_negative(const Fx &a) { return (a.w[7] >> 31) != 0; }

void fx_neg(Fx &a)
{
    uint64_t c = 1;
    for (int i = 0; i < 8; ++i) {
        c += uint32_t(~a.w[i]);
        a.w[i] = uint32_t(c);
        c >>= 32;
    }
}

void fx_add(Fx &a, const Fx &b)
{
    uint64_t c = 0;
    for (int i = 0; i < 8; ++i) {
        c += uint64_t(a.w[i]) + b.w[i];
        a.w[i] = uint32_t(c);
        c >>= 32;
    }
}

void fx_sub(Fx &a, Fx b)
{
    fx_neg(b);
    fx_add(a, b);
}

// |a| into a; returns whether a was negative.
bool fx_abs(Fx &a)
{
    const bool neg = fx_negative(a);
    if (neg)
        fx_neg(a);
    return neg;
}

Fx fx_mul(Fx a, Fx b)
{
    const bool neg = fx_abs(a) != fx_abs(b);
    uint32_t p[16] = {};
    for (int i = 0; i < 8; ++i) {
        uint64_t c = 0;
        for (int j = 0; j < 8; ++j) {
            c += uint64_t(a.w[i]) * b.w[j] + p[i + j];
            p[i + j] = uint32_t(c);
            c >>= 32;
        }
        p[i + 8] = uint32_t(c);
    }
    Fx r;
    std::memcpy(r.w, p + 7, sizeof r.w);
    if (neg)
        fx_neg(r);
    return r;
}

// a * n for an integer n (|a n| < 2^31).
Fx fx_mul_int(Fx a, int32_t n)
{
    const bool neg = fx_abs(a) != (n < 0);
    const uint32_t m = n < 0 ? uint32_t(0) - uint32_t(n) : uint32_t(n);
    uint64_t c = 0;
    for (int i = 0; i < 8; ++i) {
        c += uint64_t(a.w[i]) * m;
        a.w[i] = uint32_t(c);
        c >>= 32;
    }
    if (neg)
        fx_neg(a);
    return a;
}

// a / n, truncated toward zero, for n > 0.
Fx fx_div_uint(Fx a, uint32_t n)
{
    const bool neg = fx_abs(a);
    uint64_t r = 0;
    for (int i = 7; i >= 0; --i) {
        const uint64_t cur = (r << 32) | a.w[i];
        a.w[i] = uint32_t(cur / n);
        r = cur % n;
    }
    if (neg)
        fx_neg(a);
    return a;
}

// a * 2^n (n > 0 shifts left, n < 0 right, arithmetically), |n| < 256.
Fx fx_shift(const Fx &a, int n)
{
    const uint32_t fill = fx_negative(a) ? 0xffffffffu : 0u;
    auto word = [&](int k) { return k < 0 ? 0u : k > 7 ? fill : a.w[k]; };
    Fx r;
    // Bits 32 i .. 32 i + 31 of r are bits 32 i - n .. of a.
    const int q = (n >= 0 ? n : n - 31) / 32;  // floor(n / 32)
    const int s = n - 32 * q;                  // 0 .. 31
    for (int i = 0; i < 8; ++i)
        r.w[i] = s == 0 ? word(i - q) : (word(i - q) << s) | (word(i - q - 1) >> (32 - s));
    return r;
}

// The double d exactly, where |d| < 2^31; bits below 2^-224 are dropped.
Fx fx_from(double d)
{
    Fx r = {};
    const uint64_t u = bits_of(d);
    int ex = int((u >> 52) & 0x7ff);
    uint64_t m = u & ((uint64_t(1) << 52) - 1);
    if (ex == 0)
        ex = 1;
    else
        m |= uint64_t(1) << 52;
    int s = ex - 1075 + 224;  // d = m 2^(s - 224)
    if (s < 0) {
        m = -s >= 64 ? 0 : m >> -s;
        s = 0;
    }
    const int q = s / 32, b = s % 32;
    // m << b (below 2^85) spans up to three limbs.
    const uint64_t low = m << b;
    const uint32_t w[3] = {uint32_t(low), uint32_t(low >> 32), b ? uint32_t(m >> (64 - b)) : 0u};
    for (int k = 0; k < 3 && q + k < 8; ++k)
        r.w[q + k] = w[k];
    if (u >> 63)
        fx_neg(r);
    return r;
}

// An approximation of a as a double (the top three limbs).
double fx_approx(const Fx &a) { return double(int32_t(a.w[7])) + double(a.w[6]) * 0x1p-32 + double(a.w[5]) * 0x1p-64; }

// Bits lo .. lo + n - 1 of a nonnegative a (n <= 64).
uint64_t fx_bits(const Fx &a, int lo, int n)
{
    uint64_t r = 0;
    for (int k = 0; k < n; ++k) {
        const int b = lo + k;
        if (b >= 0 && b < 256 && ((a.w[b / 32] >> (b % 32)) & 1u))
            r |= uint64_t(1) << k;
    }
    return r;
}

// v 2^e rounded to the nearest double (ties to even), subnormals and
// overflow as IEEE rounds them; the exact value lies within 2^err_bits
// units of v.  When v lies that close to a midpoint, the exact value is
// taken to be the midpoint: only pow's exact cases come so close.
double fx_round(Fx v, int e, int err_bits)
{
    const bool neg = fx_abs(v);
    int top = -1;
    for (int i = 7; i >= 0 && top < 0; --i)
        if (v.w[i])
            for (int b = 31; b >= 0; --b)
                if ((v.w[i] >> b) & 1u) {
                    top = 32 * i + b;
                    break;
                }
    if (top < 0)
        return neg ? -0.0 : 0.0;
    const int lead = top - 224 + e;  // v 2^e lies in [2^lead, 2^(lead+1))
    if (lead > 1023)
        return neg ? -INF : INF;
    int u = lead - 52;  // the exponent of the last place
    if (u < -1074)
        u = -1074;
    int ub = u - e + 224;  // its bit in v
    if (ub < 1)
        ub = 1;
    uint64_t M = ub > top ? 0 : fx_bits(v, ub, top - ub + 1);
    // The rest, below the last place, against half of it.
    Fx d = v;
    for (int i = 0; i < 8; ++i) {
        const int lo = 32 * i;
        if (lo >= ub)
            d.w[i] = 0;
        else if (lo + 32 > ub)
            d.w[i] &= (1u << (ub - lo)) - 1;
    }
    Fx half = {};
    half.w[(ub - 1) / 32] = 1u << ((ub - 1) % 32);
    fx_sub(d, half);
    const bool above = !fx_negative(d);
    fx_abs(d);
    bool small = true;
    for (int b = err_bits + 1; b < 256 && small; ++b)
        small = ((d.w[b / 32] >> (b % 32)) & 1u) == 0;
    if (small) {
        if (M & 1)
            ++M;  // a tie goes to the even neighbour
    } else if (above) {
        ++M;
    }
    const double r = double(M) * pow2(u);
    return neg ? -r : r;
}

// ---------------------------------------------------------------------------
// exp

const double SHIFT = 0x1.8p52;

// The reduction x = k ln2/512 + r, with |r| <= ln2/1024 (slightly more).
struct ExpParts {
    int k;
    double rh, rl;
};

inline double exp_k(double x) { return (x * EXP_INV + SHIFT) - SHIFT; }

// x - kd ln2 / 512, rounded once.
inline double exp_r(double x, double kd) { return (x - kd * EXP_L1) - kd * (EXP_L2 + EXP_L3); }

// The quick path's reduction, with k read from the bits of x / (ln2/512)
// + SHIFT (off the floating-point chain, which goes on to kd).
struct ExpQuick {
    int k;
    double r;
};

inline ExpQuick exp_quick_reduce(double x)
{
    const double z = x * EXP_INV + SHIFT;
    ExpQuick q;
    q.k = int(int64_t(bits_of(z) - bits_of(SHIFT)));
    q.r = exp_r(x, z - SHIFT);
    return q;
}

// First try: exp(x) in plain double arithmetic, for |x| < 512 (or the sum
// of pow's exponent): hi + lo with hi = t0 2^e, e = k >> 9, and
//   lo = 2^e ((t0 r + t1) + (t0 r^2) q(r)),  q(r) = 1/2 + r/6 + r^2/24 + r^3/120,
// so that exp(r) = 1 + r + r^2 q(r) + O(r^6) is never formed: from r the
// chain is r^2, r^2 (1/24 + r/120), the sum with 1/2 + r/6, the product
// with t0 r^2 and two sums.  Scaling by 2^e is exact (the result and every
// term are normal, or below 2^-1074 of it where |x| < 512).  The caller
// gives s = 2^e, or 1 to scale the rounded result itself where it may come
// near the subnormals.
//
// The error of hi + lo, in units of 2^e (1 <= t0 < 2, |r| < 2^-10.52),
// where |r - rho| <= delta: 2.002 delta (exp(r) t0 < 2.002); the roundings
// of t0 r, of its sum with t1 and of lo's sum, each below 2^-63 as all
// three lie under 2^-9; t1 r left out, 2^-53 2^-10.52; q's and t0 r^2's
// roundings and t1 r^2 q left out, each below 2^-72; the series' rest,
// 2 r^6/720 < 2^-71.6; the table's, 2^-104.  For exp, r = exp_r(x, kd):
// delta = 2^-63 (its final rounding) + 2^-78 (kd L23's: |kd| < 2^18.53,
// |L23| < 2^-43.47) + 2^-78.5 (L23's, |kd| 2^-97), and the whole is below
// 2^-60.4; the rounding test adds 2^-63 for the rounding of lo -+ err, so
// err = 2^-59 leaves a factor 2.2 of margin.  Tighter bounds, which would
// send fewer calls on, cost more operations than they save.  pow's r
// (exp_r + tl) is rounded once more: 2^-59.8 in all, within its
// 1.3125 2^-59.
const double EXP_QUICK_ERR = 0x1p-59;

inline void exp_quick(double r, int k, double s, double &hi, double &lo)
{
    const double *t = EXP_T[k & 511];
    const double th = t[0] * s, tl = t[1] * s;
    const double r2 = r * r;
    const double q = (0.5 + 0x1.5555555555555p-3 * r) + r2 * (0x1.5555555555555p-5 + 0x1.1111111111111p-7 * r);
    hi = th;
    lo = (th * r + tl) + (th * r2) * q;
}

// exp's first try for 2^-60 <= |x| < 512, where 2^e is normal.
inline paths::FirstTry exp_first_try(double x)
{
    const ExpQuick q = exp_quick_reduce(x);
    const double s = from_bits(uint64_t((q.k >> 9) + 1023) << 52);
    paths::FirstTry f;
    exp_quick(q.r, q.k, s, f.hi, f.lo);
    f.err = EXP_QUICK_ERR * s;
    return f;
}

inline ExpParts exp_reduce(double x)
{
    ExpParts p;
    const double kd = exp_k(x);
    p.k = int(kd);
    const double r0 = x - kd * EXP_L1;        // exact
    two_sum(r0, -(kd * EXP_L2), p.rh, p.rl);  // kd * EXP_L2 is exact
    p.rl -= kd * EXP_L3;
    return p;
}

// exp(xh + xl) / 2^e, e = k >> 9, as H + L, relative error below 2^-72.
inline void exp_fast(const ExpParts &p, double &H, double &L)
{
    const double rh = p.rh, rl = p.rl;
    // exp(rh) - 1 - rh, Taylor to degree 6 (the rest is below 2^-85).
    const double r2 = rh * rh;
    const double q = r2 * ((0.5 + 0x1.5555555555555p-3 * rh) +
                           r2 * ((0x1.5555555555555p-5 + 0x1.1111111111111p-7 * rh) + r2 * 0x1.6c16c16c16c17p-10));
    const double pl = q + rl * (1.0 + rh);  // exp(r) = 1 + rh + pl
    const double *t = EXP_T[p.k & 511];
    const double th = t[0], tl = t[1];
    double ph, pe;
    two_prod(th, t[2], t[3], rh, ph, pe);
    double H0, e0;
    fast_two_sum(th, ph, H0, e0);
    const double rest = ((tl * rh + pe) + (tl + e0)) + th * pl;
    fast_two_sum(H0, rest, H, L);
}

// exp(t) for t in fixed point within 2^err_bits units (err_bits >= 20),
// |t| < 746, k within 1 of t 512 / ln 2.
double exp_fixed(Fx t, int k, int err_bits)
{
    fx_sub(t, fx_mul_int(fx_load(FX_LN2N), k));  // within 2^19 units
    // exp(r) by its Taylor series to r^18 / 18! (|r| < 2^-9.4).
    Fx sum = {}, term = t;
    sum.w[7] = 1;
    fx_add(sum, t);
    for (uint32_t n = 2; n <= 18; ++n) {
        term = fx_div_uint(fx_mul(term, t), n);
        fx_add(sum, term);
    }
    sum = fx_mul(sum, fx_load(FX_EXP_T[k & 511]));
    return fx_round(sum, k >> 9, err_bits + 2);
}

CRM_COLD double exp_accurate(const ExpParts &p, double xh, double xl)
{
    Fx t = fx_from(xh);
    fx_add(t, fx_from(xl));
    return exp_fixed(t, p.k, 20);
}

// exp(xh + xl) for |xh| < 746, |xl| <= 2^-40 by the double-double path, the
// rounding test taking err as the bound on its relative error; `ok` says
// whether it settled the result.  Leaves the reduction in p.
inline double exp_dd_try(double xh, double xl, double err, ExpParts &p, bool &ok)
{
    p = exp_reduce(xh);
    p.rl += xl;
    const int e = p.k >> 9;
    ok = false;
    if (e < -1021)  // subnormal results round at their own place
        return 0.0;
    double H, L;
    exp_fast(p, H, L);
    ok = rounds_alike(H, L, err, H);
    return e <= 1023 ? H * pow2(e) : H * pow2(1023) * 2.0;
}

// exp(xh + xl) as above; underflows and overflows as exp does.
CRM_COLD double exp_dd(double xh, double xl)
{
    ExpParts p;
    bool ok;
    const double y = exp_dd_try(xh, xl, 0x1p-69, p, ok);
    return ok ? y : exp_accurate(p, xh, xl);
}

// ---------------------------------------------------------------------------
// log

// x = 2^e m, log(x) = e ln2 - log(c) + log1p(z), z = m c - 1 exactly
// (|z| < 2^-9.37, by the table's construction).
struct LogParts {
    int e, i;
    double z;
};

// For log(x) - adjust ln 2, x positive and normal.
inline LogParts log_reduce(double x, int adjust)
{
    LogParts p;
    const uint64_t ix = bits_of(x);
    const uint64_t tmp = ix - LOG_OFF;
    p.i = int((tmp >> 43) & 511);
    p.e = int(int64_t(tmp) >> 52) - adjust;
    const uint64_t iz = ix - (tmp & (uint64_t(0xfff) << 52));
    // m in [L, R), the interval of i; m - L is exact, and has at most 43
    // significant bits (44 on the interval around 1, where c = 1), so its
    // product with c (10 bits) is exact, and the sum with L c - 1 too: z
    // lies on the grid of 2^-62.
    const double m = from_bits(iz), L = from_bits(iz - (tmp & ((uint64_t(1) << 43) - 1)));
    const double *t = LOG_T[p.i];
    p.z = t[1] + (m - L) * t[0];
    return p;
}

// e ln2 - log(c) as A + Alo, A exact on the grid of 2^-42.
inline void log_table_part(const LogParts &p, double &A, double &Alo)
{
    const double *t = LOG_T[p.i];
    const double ed = p.e;
    A = ed * LN2_HI + t[2];  // exact: both on the grid of 2^-42
    Alo = ed * LN2_LO + t[3];
}

// First try: log(x) in plain double arithmetic but for the exact z and
// the first sum, as hi + lo (|lo| <= 2^-9 |hi|); returns the bound for the
// rounding test, err = 1.5 2^-51 z^2 + 2^-70 |hi|, most of which grows
// with z, so that arguments near a table point go on rarely.
//
// The error of hi + lo, with the rounding test's: the parts that grow
// with z, of z^2 (0.5 z^2's, 2^-54 z^2), of the two sums that build lo
// and of lo -+ err (each under 2^-53 |sum| <= 2^-54 1.001 z^2, as
// |lo| <= 0.5004 z^2 beside the constants below), of z^3 P (z^3's, P's
// and their product's roundings, 2^-51.2 of |z^3 P| <= 0.334 |z|^3) and
// the polynomial's (2^-43.30 |z|^3, 2^-52.67 z^2 with |z| < 2^-9.37):
// together below 2^-51.29 z^2, a factor 1.8 under the bound's.  The
// constants: Alo's two roundings and ln2's and log(c)'s tails (|e| 2^-97,
// 2^-96), the rounding of Alo + e1 and its share of the later sums'
// (2^-53 (2^-33.9 + 2^-53 |hi|) each): below 2^-84 + 2^-104 |hi|, and all
// zero when e = 0 and c = 1 (A = Alo = e1 = 0); otherwise
// |log x| > 2^-11.01 (m lies outside [1 - 2^-11, 1 + 2^-10) or
// |log x| > 0.28), so they lie under 2^-72.9 |hi|.  (z^3 P as two
// products from z^3 and z^4 would shorten the chain by about a cycle and
// cost throughput.)
inline double log_quick(const LogParts &p, double &hi, double &lo)
{
    double A, Alo;
    log_table_part(p, A, Alo);
    const double z = p.z;
    double H1, e1;
    fast_two_sum(A, z, H1, e1);  // A = 0, or |A| > |z|
    const double z2 = z * z;
    const double P = (LOG_P[0] + LOG_P[1] * z) + z2 * (LOG_P[2] + LOG_P[3] * z);
    hi = H1;
    lo = ((Alo + e1) - 0.5 * z2) + (z2 * z) * P;
    return z2 * 0x1.8p-51 + std::fabs(H1) * 0x1p-70;
}

// log(x) as H + L; the relative error is below 2^-70.
inline void log_fast(const LogParts &p, double &H, double &L)
{
    double A, Alo;
    log_table_part(p, A, Alo);
    const double z = p.z;
    double sh, sl;
    two_square(z, sh, sl);
    // log1p(z) = z - z^2/2 + z^3 (1/3 - z/4 + ...), to z^8 (the rest is
    // below 2^-87).
    const double z2 = z * z, z4 = z2 * z2;
    const double P = ((0x1.5555555555555p-2 - 0x1p-2 * z) + z2 * (0x1.999999999999ap-3 - 0x1.5555555555555p-3 * z)) +
                     z4 * (0x1.2492492492492p-3 - 0x1p-3 * z);
    const double tail = (z * sh) * P;
    double H1, e1, H2, e2;
    two_sum(A, z, H1, e1);
    two_sum(H1, -0.5 * sh, H2, e2);
    const double lo = ((tail - 0.5 * sl) + Alo) + (e1 + e2);
    fast_two_sum(H2, lo, H, L);
}

// log(x) in fixed point, within 2^11 units.
CRM_COLD Fx log_fixed(const LogParts &p)
{
    const Fx z = fx_from(p.z);
    // log1p(z) by its Taylor series to z^28 / 28.
    Fx sum = z, pw = z;
    for (uint32_t n = 2; n <= 28; ++n) {
        pw = fx_mul(pw, z);
        const Fx t = fx_div_uint(pw, n);
        if (n & 1)
            fx_add(sum, t);
        else
            fx_sub(sum, t);
    }
    fx_add(sum, fx_load(FX_LOGC[p.i]));
    fx_add(sum, fx_mul_int(fx_load(FX_LN2), p.e));
    return sum;
}

// exp(x) for |x| < 2^-60 or |x| >= 512, Inf or NaN.
CRM_COLD double exp_rare(double x, uint32_t top)
{
    if (top < 0x3c3)  // exp(x) is within 2^-60 of 1
        return 1.0;
    if (top == 0x7ff) {
        if (bits_of(x) & ((uint64_t(1) << 52) - 1))
            return x + x;  // NaN
        return x < 0 ? 0.0 : x;
    }
    if (x > 709.79)
        return 0x1p1023 * 2.0;  // overflow: +Inf
    if (x < -745.14)
        return 0x1p-1074 * 0.5;  // underflow: +0
    return exp_dd(x, 0.0);
}

// log(x) - adjust ln 2 for a positive normal x, from the double-double
// path on.
CRM_COLD double log_dd(double x, int adjust)
{
    const LogParts p = log_reduce(x, adjust);
    double H, L;
    log_fast(p, H, L);
    double r;
    if (rounds_alike(H, L, H * 0x1p-67, r))
        return r;
    return fx_round(log_fixed(p), 0, 11);
}

// log(x) - adjust ln 2 for a positive normal x.
inline double log_normal(double x, int adjust)
{
    paths::FirstTry f;
    f.err = log_quick(log_reduce(x, adjust), f.hi, f.lo);
    double r;
    if (rounds_alike(f.hi, f.lo, f.err, r))
        return r;
    return log_dd(x, adjust);
}

// log(x) for x zero, subnormal, negative, Inf or NaN.
CRM_COLD double log_rare(double x)
{
    const uint64_t ix = bits_of(x);
    if ((ix << 1) == 0)
        return -INF;
    if (ix == 0x7ff0000000000000u)
        return x;
    if ((ix >> 63) || (ix >> 52) >= 0x7ff)
        return (x - x) / (x - x);  // negative or NaN: NaN
    return log_normal(x * 0x1p54, 54);
}

// ---------------------------------------------------------------------------
// pow

// Whether y (finite) is an odd integer (1), an even one (2) or not an
// integer (0).
inline int integer_kind(double y)
{
    const uint64_t iy = bits_of(y);
    const int e = int((iy >> 52) & 0x7ff) - 1023;
    if (e < 0)
        return y == 0 ? 2 : 0;
    if (e > 52)
        return 2;
    const uint64_t frac = (uint64_t(1) << (52 - e)) - 1;
    if (iy & frac)
        return 0;
    return ((iy >> (52 - e)) & 1) || e == 0 ? 1 : 2;
}

// x^y in fixed point, from y log(x) with log(x) within 2^11 units.
CRM_COLD double pow_accurate(double x, int adjust, double y)
{
    const LogParts p = log_reduce(x, adjust);
    const Fx L = log_fixed(p);
    // y = ys 2^sy with |ys| < 2^30 (exact); |y log x| < 746.
    int sy = 0;
    double ys = y;
    const int ey = int((bits_of(y) >> 52) & 0x7ff) - 1023;
    if (ey >= 30) {
        sy = ey - 29;
        ys = y * pow2(-sy);
    }
    Fx t = fx_mul(L, fx_from(ys));
    if (sy > 0)
        t = fx_shift(t, sy);
    const int k = int((fx_approx(t) * EXP_INV + SHIFT) - SHIFT);
    // t's error: 2^11 units of L times |ys| < 2^30, and the product's
    // truncation, times 2^sy.
    return exp_fixed(t, k, 42 + sy);
}

// x^y for a positive normal x (x 2^-adjust, in fact) and a finite nonzero y,
// from the double-double path on.
CRM_COLD double pow_dd(double x, int adjust, double y)
{
    const LogParts p = log_reduce(x, adjust);
    double lh, ll;
    log_fast(p, lh, ll);  // relative error below 2^-70
    const double t0 = y * lh;
    if (t0 > 709.79)
        return 0x1p1023 * 2.0;  // overflow: +Inf
    if (t0 < -745.14)
        return 0x1p-1074 * 0.5;  // underflow: +0
    if (t0 > -0x1p-60 && t0 < 0x1p-60)
        return 1.0;  // within 2^-60 of 1 (x = 1 included)
    // t = y log(x) = th + tl, with the rounding of y lh kept.
    double yh, yl, th, tl;
    split(y, yh, yl);
    two_prod(y, yh, yl, lh, th, tl);
    tl += y * ll;
    fast_two_sum(th, tl, th, tl);
    // log's error times |t|, and exp's (H < 2).
    ExpParts q;
    bool ok;
    const double r = exp_dd_try(th, tl, 0x1p-68 + (th < 0 ? -th : th) * 0x1p-67, q, ok);
    return ok ? r : pow_accurate(x, adjust, y);
}

// x^y for a positive normal x (x 2^-adjust, in fact) and a finite nonzero y.
inline double pow_positive(double x, int adjust, double y)
{
    const LogParts p = log_reduce(x, adjust);
    double lh, ll;
    const double lerr = log_quick(p, lh, ll);
    fast_two_sum(lh, ll, lh, ll);
    const double t0 = y * lh;
    if (t0 > 709.79 || t0 < -745.14 || (t0 > -0x1p-60 && t0 < 0x1p-60))
        return pow_dd(x, adjust, y);  // overflow, underflow or a result within 2^-60 of 1
    double yh, yl, th, tl;
    split(y, yh, yl);
    two_prod(y, yh, yl, lh, th, tl);
    tl += y * ll;
    const double kd = exp_k(th);
    const int k = int(kd), e = k >> 9;
    if (e >= -1021 && e <= 1023) {
        double hi, lo;
        exp_quick(exp_r(th, kd) + tl, k, 1.0, hi, lo);
        // exp's error (r's second rounding included) with the allowance for
        // lo, and |y| times log's (hi + lo < 2).
        const double err = 0x1.5p-59 + 2.0 * (y * lerr < 0 ? -(y * lerr) : y * lerr);
        double r;
        if (rounds_alike(hi, lo, err, r))
            return r * pow2(e);
    }
    return pow_dd(x, adjust, y);
}

// x^y for the arguments pow_positive does not take: Annex F's special
// values, negative bases, subnormal ones.
CRM_COLD double pow_rare(double x, double y)
{
    if (y == 0 || x == 1.0)
        return 1.0;
    if (x != x || y != y)
        return x + y;  // NaN
    const bool y_inf = y - y != 0;
    const int kind = y_inf ? 2 : integer_kind(y);
    const double ax = x < 0 ? -x : x;
    if (y_inf) {
        if (ax == 1.0)
            return 1.0;
        return (ax < 1.0) == (y < 0) ? INF : 0.0;
    }
    if (x == 0)
        return y < 0 ? (kind == 1 ? 1.0 / x : INF) : (kind == 1 ? x : 0.0);
    if (ax == INF) {
        const double r = (y < 0) ? 0.0 : INF;
        return x < 0 && kind == 1 ? -r : r;
    }
    if (x < 0 && kind == 0)
        return (x - x) / (x - x);  // NaN
    const double r = ax < 0x1p-1022 ? pow_positive(ax * 0x1p54, 54, y) : pow_positive(ax, 0, y);
    return x < 0 && kind == 1 ? -r : r;
}

}  // namespace

double exp(double x)
{
    const uint64_t ix = bits_of(x);
    const uint32_t top = uint32_t(ix >> 52) & 0x7ff;
    if (top - 0x3c3 >= 0x408 - 0x3c3)  // |x| < 2^-60 or |x| >= 512, Inf or NaN
        return exp_rare(x, top);
    const paths::FirstTry f = exp_first_try(x);
    double r;
    if (rounds_alike(f.hi, f.lo, f.err, r))
        return r;
    return exp_dd(x, 0.0);
}

double pow(double x, double y)
{
    const uint64_t ix = bits_of(x), ay = bits_of(y) << 1;
    // x negative, zero, subnormal, Inf or NaN; y zero, Inf or NaN.
    if (ix - 0x0010000000000000u >= 0x7fe0000000000000u || ay - 1 >= 0xffe0000000000000u - 1)
        return pow_rare(x, y);
    return pow_positive(x, 0, y);
}

double log(double x)
{
    const uint64_t ix = bits_of(x);
    if (ix - 0x0010000000000000u >= 0x7fe0000000000000u)  // zero, subnormal, negative, Inf or NaN
        return log_rare(x);
    return log_normal(x, 0);
}

namespace paths {

FirstTry exp_first(double x) { return exp_first_try(x); }

FirstTry log_first(double x)
{
    FirstTry f;
    f.err = log_quick(log_reduce(x, 0), f.hi, f.lo);
    return f;
}

}  // namespace paths

}  // namespace crm
