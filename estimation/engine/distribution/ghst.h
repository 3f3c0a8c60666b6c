// The generalised hyperbolic skewed t errors, standardised to mean 0 and
// unit variance, in nu > 4 and the skew b (any real; 0 is Student's t).
// z = mu + beta W + sqrt(W) n for a standard normal n and W inverse gamma
// with shape nu / 2 and scale delta^2 / 2; b = beta delta is free of the
// scale, and mean 0 and variance 1 fix
//   delta^2 = (nu - 2)^2 (nu - 4) / ((nu - 2) (nu - 4) + 2 b^2),
//   beta = b / delta,  mu = -b delta / (nu - 2).
// Its density, in v = (nu + 1) / 2, x = z - mu and r^2 = delta^2 + x^2, is
//   f(z) = delta^nu I(v, beta^2 r^2 / 4) e^(beta x) / (Gamma(nu / 2) sqrt(pi) r^(nu + 1)),
// I the integral of bessel.h (I = 2^(1 - v) (|beta| r)^v K_v(|beta| r)).
// With b > 0 the right tail is the heavy one, falling as z^(-nu/2 - 1),
// and the left falls as e^(-2 beta |z|) |z|^(-nu/2 - 1); E|z|^d is finite
// below d = nu / 2 (below nu at b = 0; the home holds to nu / 2
// throughout, so that the limit does not jump at b = 0).
#ifndef VOLK_ENGINE_DISTRIBUTION_GHST_H
#define VOLK_ENGINE_DISTRIBUTION_GHST_H

#include <cmath>
#include <limits>

#include "base.h"
#include "bessel.h"
#include "quadrature.h"

namespace eng::distribution {

constexpr double kLog2 = 0.69314718055994530942;

namespace ghst_detail {
// A value with the derivatives ca a' + cb b' + c'.
inline double with_slopes(double v, double, double, double, double, double) { return v; }
template <int N>
Dual<N> with_slopes(double v, const Dual<N> &a, double ca, const Dual<N> &b, double cb, const Dual<N> &c)
{
    Dual<N> r = detail::combine(v, a, ca, b, cb);
    for (int k = 0; k < N; ++k)
        r.d[k] += c.d[k];
    return r;
}
}  // namespace ghst_detail

struct GhSkewT : Base, BySides<GhSkewT> {
    static constexpr int shapes = 2;  // nu, b
    static const char *outside(const double *shape)
    {
        if (!(shape[0] > 4.0 && shape[0] < std::numeric_limits<double>::infinity()))
            return "The generalised hyperbolic skewed t's nu must be above 4.";
        return std::isfinite(shape[1]) ? nullptr : "The generalised hyperbolic skewed t's skew must be finite.";
    }
    static void bounds(double *lower, double *upper)
    {
        lower[0] = 4.05;
        upper[0] = 100.0;
        lower[1] = -5.0;
        upper[1] = 5.0;
    }
    static void start(double *shape)
    {
        shape[0] = 8.0;
        shape[1] = 0.0;
    }
    static constexpr bool symmetric = false;
    static constexpr int moment_limit = 0;  // nu, halved
    static constexpr double moment_share = 0.5;

    template <class R>
    struct Standard {
        R nu, delta2, delta, beta, mu;
        explicit Standard(const R *shape) : nu(shape[0])
        {
            const R &b = shape[1], nu2 = nu - 2.0, nu4 = nu - 4.0;
            delta2 = nu2 * nu2 * nu4 / (nu2 * nu4 + 2.0 * (b * b));
            delta = sqrt(delta2);
            beta = b / delta;
            mu = -b * delta / nu2;
        }
    };
    // The heavy side, and the light side's exponential rate 2 |beta| (the
    // power |z|^(-nu/2 - 1) beside it keeps E exp(c |z|) finite there).
    static bool exponential_moment(const double *shape, double c, int side)
    {
        if (!(side * shape[1] < 0.0))
            return false;
        return c <= 2.0 * std::fabs(Standard<double>(shape).beta);
    }

    template <class R>
    struct Density {
        Standard<R> st;
        R v, k0, b2;  // b2 = beta^2 delta^2
        double far;   // where the asymptotic series takes over, in a = |beta| r
        explicit Density(const R *shape)
                : st(shape), v((shape[0] + 1.0) * 0.5),
                  k0(shape[0] * log(st.delta) - log_gamma(shape[0] * 0.5) - 0.5 * crm::log(kPi)),
                  b2(shape[1] * shape[1]), far(std::fmax(40.0, 3.0 * value(v) * value(v)))
        {
        }
        // log f(z) = k0 + log I + beta x - v log r^2.  log I + beta x holds
        // root = sqrt(v^2 + beta^2 r^2) against beta x: where beta x > 0
        // their difference is -(v^2 + b^2) / (root + beta x), so that the
        // heavy tail does not cancel.  From a = |beta| r = far on, through
        // K_v's asymptotic series,
        //   log I = (1 - v) log 2 + v log a + log(sqrt(pi / (2 a))) - a + log S,
        //   S = sum_k prod_{j <= k} (4 v^2 - (2 j - 1)^2) / (k! (8 a)^k),
        // whose terms fall below 1e-17 of S there, with beta x - a as
        // -b^2 / (a + beta x) on the heavy side: written out in the number
        // type, so that the derivatives do not cancel either (the
        // trapezoidal rule's derivatives in q and beta x each grow as r).
        R standard(const R &z) const
        {
            const R x = z - st.mu, r2 = st.delta2 + x * x, bx = st.beta * x;
            const double bxv = value(bx);
            const R a = fabs(st.beta) * sqrt(r2);
            if (value(a) >= far) {
                R term(1.0), sum(1.0);
                for (int k = 1; k < 60; ++k) {
                    term = term * ((4.0 * (v * v) - double(2 * k - 1) * double(2 * k - 1)) / (8.0 * k * a));
                    sum += term;
                    if (std::fabs(value(term)) < 1e-17 * value(sum))
                        break;
                }
                const R near = bxv > 0.0 ? -b2 / (a + bx) : bx - a;
                return k0 + (1.0 - v) * kLog2 + v * log(a) + 0.5 * log(0.5 * kPi / a) + log(sum) + near - v * log(r2);
            }
            const R q = 0.25 * (st.beta * st.beta) * r2;
            const double vv = value(v);
            const BesselPower p = bessel_power(vv, value(q));
            const double near = bxv > 0.0 ? -(vv * vv + value(b2)) / (p.root + bxv) : bxv - p.root;
            const double ls = crm::log(p.s);
            const R core = ghst_detail::with_slopes(vv * ls + p.log_sum + near, v, ls + p.mean_u, q,
                                                    -p.mean_inv / p.s, bx);
            return k0 + core - v * log(r2);
        }
        R at(const R &e, const R &, const R &h) const
        {
            const R s = sqrt(h);
            return standard(e / s) - log(s);
        }
    };

    // E[|z|^d; z on the side] by quadrature: panels [0, c], [c, 4 c], ...
    // (c the smaller of 1 and delta, the core's width) up to z1, then the
    // tail through z = z1 t^(-1/a), which turns a tail falling as
    // z^(-a - 1) flat: a = nu / 2 - d on the heavy side, nu - d on the
    // light.  z1 is 8, or on the heavy side where the t's tail gives way
    // to the heavy one (about 4 v / |beta|), at most 10^4.
    template <class R>
    static R side_moment(const R *shape, const R &d, double side)
    {
        const double nu = value(shape[0]), b = value(shape[1]);
        if (!(0.5 * nu > value(d)))
            return R(std::numeric_limits<double>::infinity());
        const Density<R> density(shape);
        const bool heavy = !(side * b < 0.0);
        const double a = (heavy ? 0.5 * nu : nu) - value(d);
        const double beta = std::fabs(value(density.st.beta));
        const double z1 = heavy && beta > 0.0 ? std::fmin(1e4, std::fmax(8.0, 4.0 * value(density.v) / beta))
                          : heavy             ? 1e4
                                              : 8.0;
        const double c = std::fmin(1.0, value(density.st.delta));
        auto term = [&](double z, double log_jacobian) {
            if (!(z > 0.0 && z < 1e150))
                return R(0.0);
            return exp(d * crm::log(z) + density.standard(R(side * z)) + log_jacobian);
        };
        R sum(0.0);
        double lo = 0.0;
        for (double hi = c; lo < z1; hi = std::fmin(4.0 * hi, z1)) {
            const double w = hi - lo, lw = crm::log(w), from = lo;
            sum += integrate01<R>([&](double x) { return term(from + w * x, lw); });
            lo = hi;
        }
        const double la = crm::log(a);
        sum += integrate01<R>([&](double t) {
            if (!(t > 0.0))
                return R(0.0);
            const double lt = crm::log(t), z = z1 * crm::exp(-lt / a);
            return term(z, crm::log(z) - la - lt);
        });
        return sum;
    }

    // W = (delta^2 / 2) / g, g of the gamma distribution with shape nu / 2;
    // then z = mu + beta W + sqrt(W) n.
    struct Draw {
        Standard<double> st;
        double half_nu;
        explicit Draw(const double *shape) : st(shape), half_nu(0.5 * shape[0]) {}
        double operator()(random::Stream &r) const
        {
            const double w = 0.5 * st.delta2 / r.gamma(half_nu);
            return st.mu + st.beta * w + std::sqrt(w) * r.normal();
        }
    };
};

}  // namespace eng::distribution

#endif
