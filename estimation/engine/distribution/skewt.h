// Hansen's (1994) skewed t, standardised to unit variance: nu degrees of
// freedom (above 2) and the asymmetry skew (Hansen's lambda, in (-1, 1);
// 0 the symmetric t).
#ifndef VOLK_ENGINE_DISTRIBUTION_SKEWT_H
#define VOLK_ENGINE_DISTRIBUTION_SKEWT_H

#include <algorithm>

#include "quadrature.h"
#include "studentt.h"

namespace eng::distribution {

struct SkewT : Base {
    static constexpr int shapes = 2;
    static const char *outside(const double *shape)
    {
        if (const char *why = StudentT::outside(shape))
            return why;
        return std::fabs(shape[1]) < 1.0 ? nullptr : "The skewed t's skew must lie between -1 and 1.";
    }
    static void bounds(double *lower, double *upper)
    {
        StudentT::bounds(lower, upper);
        lower[1] = -0.99;
        upper[1] = 0.99;
    }
    static void start(double *shape)
    {
        StudentT::start(shape);
        shape[1] = 0.0;
    }
    static constexpr bool symmetric = false;
    static constexpr int moment_limit = 0;  // nu
    static bool exponential_moment(const double *, double) { return false; }

    // Hansen's a and b, from nu, the skew and the t's log-constant.
    template <class R>
    static void coefficients(const R &nu, const R &skew, const R &logc, R &a, R &b)
    {
        const R c = exp(logc);
        a = 4.0 * skew * c * (nu - 2.0) / (nu - 1.0);
        b = sqrt(1.0 + 3.0 * skew * skew - a * a);
    }

    // E[|z|^d; z < 0].  Below -a / b, z = ((1 - skew) w - a) / b, above it
    // z = ((1 + skew) w - a) / b, w of Student's t with unit variance
    // (density f), each side weighted by its scale: so
    //   E[|z|^d; z < 0] = (1 - skew) int_v0^inf ((a + (1 - skew) v) / b)^d f(v) dv
    //                   + (1 + skew) int_0^w1 ((a - (1 + skew) w) / b)^d f(w) dw
    // with v0 = max(0, -a / (1 - skew)), w1 = max(0, a / (1 + skew)).  The
    // half-line is mapped onto [0, 1) by v = v0 + k x / (1 - x), k = 2 (about
    // twice the unit-variance t's spread; against the closed form at skew 0,
    // within 2e-9 where nu > d + 1 and 1e-5 where nu > d + 0.5).  No closed
    // form exists for d other than an integer.
    // Infinite for d >= nu.
    template <class R>
    static R neg_abs_moment(const R *shape, const R &d)
    {
        const R nu = shape[0], skew = shape[1];
        if (!(value(nu) > value(d)))
            return R(std::numeric_limits<double>::infinity());
        const R logc = StudentT::log_constant(nu), k1 = (nu + 1.0) * 0.5;
        R a, b;
        coefficients(nu, skew, logc, a, b);
        auto density = [&](const R &w) { return exp(logc - k1 * log(1.0 + w * w / (nu - 2.0))); };
        const R left = 1.0 - skew, right = 1.0 + skew;
        const double k = 2.0;
        const R v0 = value(a) < 0.0 ? -a / left : R(0.0);
        R sum = left * integrate01<R>([&](double x) {
            const R v = v0 + k * (x / (1.0 - x));
            return pow((a + left * v) / b, d) * density(v) * (k / ((1.0 - x) * (1.0 - x)));
        });
        if (value(a) > 0.0) {
            const R w1 = a / right;
            sum += right * integrate01<R>([&](double x) {
                const R w = w1 * x;
                return pow((a - right * w) / b, d) * density(w) * w1;
            });
        }
        return sum;
    }

    // E|z|^d: the negative side, and the positive side as the negative
    // side of the mirrored distribution (skew of the other sign).
    template <class R>
    static R abs_moment(const R *shape, const R &d)
    {
        const R mirrored[2] = {shape[0], -shape[1]};
        return neg_abs_moment(shape, d) + neg_abs_moment(mirrored, d);
    }

    // log f(z) = log b + log c - (nu + 1) / 2 log(1 + w^2 / (nu - 2)),
    // w = (b z + a) / (1 -+ skew), the sign by the side of -a / b.
    template <class R>
    struct Density {
        R nu, skew, k0, k1, a, b;
        explicit Density(const R *shape) : nu(shape[0]), skew(shape[1])
        {
            const R logc = StudentT::log_constant(nu);
            coefficients(nu, skew, logc, a, b);
            k0 = log(b) + logc;
            k1 = (nu + 1.0) * 0.5;
        }
        R at(const R &e, const R &, const R &h) const
        {
            const R z = e / sqrt(h);
            const R w = (b * z + a) / (value(z) < -value(a) / value(b) ? 1.0 - skew : 1.0 + skew);
            return k0 - k1 * log(1.0 + kern::sq(w) / (nu - 2.0)) - 0.5 * log(h);
        }
    };

    // w of the unit-variance t, put on the left side (scale 1 - skew) with
    // probability (1 - skew) / 2 and on the right (1 + skew) otherwise;
    // z = (side w - a) / b.
    struct Draw {
        StudentT::Draw t;
        double skew, a, b;
        explicit Draw(const double *shape) : t(shape), skew(shape[1])
        {
            coefficients(shape[0], skew, StudentT::log_constant(shape[0]), a, b);
        }
        double operator()(random::Stream &s) const
        {
            const double w = std::fabs(t(s));
            const double x = s.uniform() < 0.5 * (1.0 - skew) ? -(1.0 - skew) * w : (1.0 + skew) * w;
            return (x - a) / b;
        }
    };
};

}  // namespace eng::distribution

#endif
