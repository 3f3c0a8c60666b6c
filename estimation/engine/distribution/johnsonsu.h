// Johnson's SU errors, standardised to unit variance: for a standard
// normal n,
//   z = (sinh(w n + o) - m) / s,  w = 1 / tail,  o = -skew / tail,
// with m = exp(w^2 / 2) sinh(o) and s^2 = (exp(w^2) - 1) (exp(w^2)
// cosh(2 o) + 1) / 2 the mean and variance of sinh(w n + o).  skew and
// tail are the distribution's gamma and delta: tail > 0 (large, near the
// normal; small, heavy tails, every moment finite), skew of either sign
// (above 0 a longer left tail, 0 symmetric).  Its density is
//   f(z) = s / (w sqrt(2 pi) sqrt(1 + u^2)) exp(-((asinh(u) - o) / w)^2 / 2),
// u = s z + m, and its distribution function Phi((asinh(u) - o) / w).
#ifndef VOLK_ENGINE_DISTRIBUTION_JOHNSONSU_H
#define VOLK_ENGINE_DISTRIBUTION_JOHNSONSU_H

#include <cmath>
#include <limits>

#include "base.h"
#include "quadrature.h"

namespace eng::distribution {

struct JohnsonSu : Base, BySides<JohnsonSu> {
    static constexpr int shapes = 2;  // skew, tail
    static const char *outside(const double *shape)
    {
        return shape[1] > 0.0 && shape[1] < std::numeric_limits<double>::infinity()
                       ? nullptr
                       : "Johnson's SU's tail must be above 0.";
    }
    static void bounds(double *lower, double *upper)
    {
        lower[0] = -5.0;
        upper[0] = 5.0;
        lower[1] = 0.2;
        upper[1] = 100.0;
    }
    static void start(double *shape)
    {
        shape[0] = 0.0;
        shape[1] = 2.0;
    }
    static constexpr bool symmetric = false;
    // Tails of exp(-(log |z|)^2 / (2 w^2)): E exp(c |z|) is infinite for
    // every c > 0, though every power moment is finite.
    static bool exponential_moment(const double *, double, int) { return false; }

    template <class R>
    static R sinh_of(const R &x)
    {
        return 0.5 * (exp(x) - exp(-x));
    }
    template <class R>
    static R asinh_of(const R &u)
    {
        const R a = fabs(u), r = log(a + sqrt(1.0 + a * a));
        return value(u) < 0.0 ? -r : r;
    }

    // w, o, and the mean m and standard deviation s of sinh(w n + o).
    template <class R>
    struct Standard {
        R w, o, m, s;
        explicit Standard(const R *shape) : w(1.0 / shape[1]), o(-shape[0] / shape[1])
        {
            const R e = exp(w * w);
            m = sqrt(e) * sinh_of(o);
            s = sqrt((e - 1.0) * (e * (0.5 * (exp(2.0 * o) + exp(-2.0 * o))) + 1.0) * 0.5);
        }
        R z(const R &n) const { return (sinh_of(w * n + o) - m) / s; }
    };

    // E[|z|^d; z < 0] and E[|z|^d; z > 0] by quadrature in n, below and
    // above n0, where z = 0: n = n0 -+ k x / (1 - x), k = 2.  The integrand
    // |z|^d phi(n) in logarithms; far out, where sinh(t) would overflow,
    // log |z| = |t| - log 2 - log s (m is negligible beside e^|t|).
    template <class R>
    static R side_moment(const R *shape, const R &d, double side)
    {
        const Standard<R> st(shape);
        const R n0 = (asinh_of(st.m) - st.o) / st.w;
        const double k = 2.0;
        return integrate01<R>([&](double x) {
            const R n = n0 + side * (k * (x / (1.0 - x))), t = st.w * n + st.o;
            R log_z;
            if (std::fabs(value(t)) < 30.0) {
                const R zabs = side * st.z(n);
                if (!(value(zabs) > 0.0))
                    return R(0.0);
                log_z = log(zabs);
            } else {
                log_z = fabs(t) - 0.69314718055994530942 - log(st.s);
            }
            return exp(d * log_z - 0.5 * n * n - kLogSqrt2Pi) * (k / ((1.0 - x) * (1.0 - x)));
        });
    }

    template <class R>
    struct Density {
        Standard<R> st;
        R k0;
        explicit Density(const R *shape) : st(shape), k0(log(st.s) - log(st.w) - kLogSqrt2Pi) {}
        R at(const R &e, const R &, const R &h) const
        {
            const R u = st.s * (e / sqrt(h)) + st.m, n = (asinh_of(u) - st.o) / st.w;
            return k0 - 0.5 * log(1.0 + u * u) - 0.5 * (n * n) - 0.5 * log(h);
        }
    };

    // A normal through the transform.
    struct Draw {
        Standard<double> st;
        explicit Draw(const double *shape) : st(shape) {}
        double operator()(random::Stream &r) const { return st.z(r.normal()); }
    };
};

}  // namespace eng::distribution

#endif
