// The modified Bessel functions of the second kind of orders 0 and 1,
// scaled: e^x K0(x) and e^x K1(x) for x > 0, to a few units in the last
// place, through IEEE arithmetic, sqrt and the correctly rounded exp and
// log (the same bits on every target); and below them the integral behind
// K_v of any order, by the trapezoidal rule.  Orders 0 and 1:
//   x <= 2, the power series (K1's has the pole 1/x in front)
//     K0(x) = -log(x/2) I0(x) + sum_k psi(k + 1) q^k / k!^2,
//     K1(x) = 1/x + log(x/2) I1(x) - x/4 sum_k (psi(k + 1) + psi(k + 2)) q^k / (k! (k + 1)!),
//     q = x^2 / 4, I0 = sum_k q^k / k!^2, I1 = x/2 sum_k q^k / (k! (k + 1)!);
//   2 < x < 20, the trapezoidal rule on
//     e^x K_n(x) = int_0^inf exp(-x (cosh t - 1)) cosh(n t) dt
//   with step 1/8 (the integrand is analytic and falls doubly exponentially:
//   the rule's error is below the rounding from 30 nodes on);
//   x >= 20, the asymptotic series
//     e^x K_n(x) ~ sqrt(pi / (2 x)) sum_k prod_{j <= k} (4 n^2 - (2 j - 1)^2) / (k! (8 x)^k),
//   whose smallest term there is below 1e-17.
#ifndef VOLK_ENGINE_DISTRIBUTION_BESSEL_H
#define VOLK_ENGINE_DISTRIBUTION_BESSEL_H

#include <cmath>
#include <initializer_list>

#include "base.h"

namespace eng::distribution {

struct ScaledK01 {
    double k0, k1;  // e^x K0(x), e^x K1(x)
};

// cosh(j / 8), j = 0, 1, ..., to the double nearest.
inline constexpr double kCoshEighths[40] = {
    1.0, 1.0078226778257109, 1.0314130998795732, 1.0711403467045868,
    1.1276259652063807, 1.2017536929756063, 1.2946832846768448, 1.4078686568228032,
    1.5430806348152437, 1.7024346581381904, 1.8884238771610158, 2.1039581593626617,
    2.352409615243247, 2.6376653561921377, 2.9641883097280877, 3.3370870435875206,
    3.7621956910836314, 4.246165228196992, 4.796567530460195, 5.422013837643509,
    6.132289479663686, 6.938506971550673, 7.853279872697439, 8.890920130482709,
    10.067661995777765, 11.401916013575068, 12.914557062512392, 14.629250949773303,
    16.572824671057315, 18.775686128468678, 21.272299872959398, 24.101726314486257,
    27.308232836016487, 30.941986372478027, 35.05983829029843, 39.726213847251884,
    45.014120148530026, 51.00628836886775, 57.79646811119539, 65.49089415251873,
};

inline ScaledK01 bessel_k01_scaled(double x)
{
    if (x <= 2.0) {
        constexpr double kEulerGamma = 0.57721566490153286061;
        const double q = 0.25 * (x * x), l = crm::log(0.5 * x);
        double t0 = 1.0, t1 = 1.0, psi1 = -kEulerGamma, psi2 = 1.0 - kEulerGamma;
        double i0 = 1.0, i1 = 1.0, s0 = psi1, s1 = psi1 + psi2;
        for (int k = 1; k < 40 && t0 > 1e-18 * i0; ++k) {
            t0 *= q / (double(k) * double(k));
            t1 *= q / (double(k) * double(k + 1));
            psi1 += 1.0 / k;
            psi2 += 1.0 / (k + 1);
            i0 += t0;
            i1 += t1;
            s0 += psi1 * t0;
            s1 += (psi1 + psi2) * t1;
        }
        const double e = crm::exp(x);
        return {(s0 - l * i0) * e, (1.0 / x + l * (0.5 * x) * i1 - 0.25 * x * s1) * e};
    }
    if (x < 20.0) {
        double s0 = 0.5, s1 = 0.5;
        for (int j = 1; j < 40; ++j) {
            const double f = crm::exp(-x * (kCoshEighths[j] - 1.0));
            s0 += f;
            s1 += f * kCoshEighths[j];
            if (f < 1e-18 * s0)
                break;
        }
        return {0.125 * s0, 0.125 * s1};
    }
    const double front = std::sqrt(1.5707963267948966192 / x);  // sqrt(pi / (2 x))
    double t0 = 1.0, t1 = 1.0, s0 = 1.0, s1 = 1.0;
    for (int k = 1; k < 40; ++k) {
        const double odd = double(2 * k - 1) * double(2 * k - 1), by = 1.0 / (double(k) * (8.0 * x));
        t0 *= (0.0 - odd) * by;
        t1 *= (4.0 - odd) * by;
        s0 += t0;
        s1 += t1;
        if (std::fabs(t0) < 1e-17 * s0 && std::fabs(t1) < 1e-17 * s1)
            break;
    }
    return {front * s0, front * s1};
}

// log(e^x K1(x)), for values and for exact derivatives:
// d/dx log(e^x K1(x)) = 1 - K0(x) / K1(x) - 1 / x.
inline double log_k1_scaled(double x) { return crm::log(bessel_k01_scaled(x).k1); }
template <int N>
Dual<N> log_k1_scaled(const Dual<N> &x)
{
    const ScaledK01 k = bessel_k01_scaled(x.v);
    return detail::scale(crm::log(k.k1), x, 1.0 - k.k0 / k.k1 - 1.0 / x.v);
}

// The integral behind K_v of any order v > 0 and its power x^v K_v(x):
//   I(v, q) = int_0^inf s^(v-1) exp(-s - q / s) ds,  x^v K_v(x) = 2^(v-1) I(v, x^2 / 4),
// I(v, 0) = Gamma(v).  In w = log s the integrand exp(g(w)),
// g = v w - e^w - q e^-w, is concave and peaks at s* = (v + root) / 2,
// root = sqrt(v^2 + 4 q), where -g'' = root; about the peak, u = w - w*,
//   g - g(w*) = v (u - D / E) - s* D^2 / E,  E = e^u, D = e^u - 1,
// without cancellation (D by its own recurrence), and
// g(w*) = v log s* - root.  The trapezoidal rule in u: the integrand is
// analytic in the strip |Im u| < pi/2, where near the peak it is about
// e^(root y^2 / 2) times its value on the line, and out to Im u = 1.5
// about e^(0.93 root); the rule's error is near
// min over d of e^(root d^2 / 2 - 2 pi d / h), so that the step
// min(3 pi / (40 + 0.93 min(root, 64)), 1 / (2 sqrt(root))) holds it
// below e^-40 of the sum (against the rule at step 1/64: within 3e-14 in
// log I for v from 2.5 to 50 and q from 0 to 10^6); outward from the
// peak until the terms fall below e^-40 of it.  The
// parts are kept apart, so that a caller can cancel root against a term
// of its own exactly:
//   log I = v log s* - root + log_sum,
//   d log I / dv = log s* + mean_u,  d log I / dq = -mean_inv / s*.
struct BesselPower {
    double s;         // s*
    double root;      // sqrt(v^2 + 4 q)
    double log_sum;   // log of the rule's sum times its step
    double mean_u;    // the integrand's means of u and of e^-u
    double mean_inv;
};

// e^h - 1 for 0 <= |h| <= 1/8 by its series, to the last place.
inline double expm1_small(double h)
{
    double term = h, sum = h;
    for (int k = 2; k < 24; ++k) {
        term *= h / k;
        sum += term;
    }
    return sum;
}

inline BesselPower bessel_power(double v, double q)
{
    BesselPower b;
    b.root = std::sqrt(v * v + 4.0 * q);
    b.s = 0.5 * (v + b.root);
    const double h = std::fmin(3.0 * kPi / (40.0 + 0.93 * std::fmin(b.root, 64.0)), 0.5 / std::sqrt(b.root));
    double sum = 1.0, su = 0.0, sinv = 1.0;
    for (double side : {1.0, -1.0}) {
        const double d1 = expm1_small(side * h), e1 = 1.0 + d1;
        double D = d1;
        for (int j = 1; j < 1000; ++j) {
            const double E = 1.0 + D, u = side * h * j;
            const double phi = v * (u - D / E) - b.s * (D * D / E);
            if (phi < -40.0)
                break;
            const double f = crm::exp(phi);
            sum += f;
            su += u * f;
            sinv += f / E;
            D = D * e1 + d1;
        }
    }
    b.log_sum = crm::log(h * sum);
    b.mean_u = su / sum;
    b.mean_inv = sinv / sum;
    return b;
}

}  // namespace eng::distribution

#endif
