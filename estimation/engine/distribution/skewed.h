// The skewing of a symmetric home by stretching its two halves: w of the
// symmetric unit-variance density g is put on the left with probability
// (1 - skew) / 2 and scaled by 1 - skew, on the right otherwise and scaled
// by 1 + skew, then shifted and scaled to mean 0 and variance 1:
//   z = (x - a) / b,  a = 2 skew E|w|,  b^2 = 1 + 3 skew^2 - a^2,
// with density b g((b z + a) / (1 -+ skew)), the sign by the side of
// -a / b.  The skew's parameter is the last shape parameter, given in one
// of two ways (Parameter):
//   BySkew   the skew itself, in (-1, 1); 0 is the symmetric home;
//   ByRatio  xi > 0, the right half's scale over the left's being xi^2:
//            the density 2 / (xi + 1 / xi) (g(x / xi) on the right, g(x xi)
//            on the left) standardised, which is the stretching above with
//            skew = (xi^2 - 1) / (xi^2 + 1) (both halves' scales and
//            weights agree, and a common scale is standardised away); 1 is
//            the symmetric home.  fGarch's snorm, sstd and sged.
//
// Of the symmetric home it takes its shapes, bounds, starts, domain, tails
// and draws, and its Halves: log g(w) = logc - tail(w), and k E|w|.  A
// skewed home is then one line:
//   inline constexpr char kWhy[] = "The skewed X's skew must lie between -1 and 1.";
//   struct SkewX : Skewed<X, kWhy> {};
#ifndef VOLK_ENGINE_DISTRIBUTION_SKEWED_H
#define VOLK_ENGINE_DISTRIBUTION_SKEWED_H

#include <cmath>
#include <limits>

#include "base.h"
#include "quadrature.h"

namespace eng::distribution {

// The skew as its own parameter.
struct BySkew {
    template <class R>
    static R skew(const R &s)
    {
        return s;
    }
    // The parameter of the mirrored distribution (z to -z).
    template <class R>
    static R mirrored(const R &s)
    {
        return -s;
    }
    static bool inside(double s) { return std::fabs(s) < 1.0; }
    static constexpr double lower = -0.99, upper = 0.99, start = 0.0;
};

// The skew from the ratio xi of the halves' scales.
struct ByRatio {
    template <class R>
    static R skew(const R &xi)
    {
        return (xi * xi - 1.0) / (xi * xi + 1.0);
    }
    template <class R>
    static R mirrored(const R &xi)
    {
        return 1.0 / xi;
    }
    static bool inside(double xi) { return xi > 0.0 && xi < std::numeric_limits<double>::infinity(); }
    static constexpr double lower = 0.1, upper = 10.0, start = 1.0;  // skews within -+0.98
};

template <class Symmetric, const char *SkewOutside, class Parameter = BySkew>
struct Skewed : Base {
    using Stretched = Symmetric;
    static constexpr int shapes = Symmetric::shapes + 1;
    static constexpr int skew = Symmetric::shapes;  // the skew's index among the shapes
    static const char *outside(const double *shape)
    {
        if (const char *why = Symmetric::outside(shape))
            return why;
        return Parameter::inside(shape[skew]) ? nullptr : SkewOutside;
    }
    static void bounds(double *lower, double *upper)
    {
        Symmetric::bounds(lower, upper);
        lower[skew] = Parameter::lower;
        upper[skew] = Parameter::upper;
    }
    static void start(double *shape)
    {
        Symmetric::start(shape);
        shape[skew] = Parameter::start;
    }
    static constexpr bool symmetric = false;
    static constexpr int moment_limit = Symmetric::moment_limit;
    static constexpr double moment_share = Symmetric::moment_share;
    static bool exponential_moment(const double *shape, double c, int side)
    {
        return Symmetric::exponential_moment(shape, c, side);
    }

    // The shift a and the scale b, from the skew and the symmetric halves.
    template <class R>
    struct Stretch {
        typename Symmetric::template Halves<R> g;
        R skew, a, b;
        explicit Stretch(const R *shape) : g(shape), skew(Parameter::skew(shape[Skewed::skew]))
        {
            a = g.mean_abs(2.0 * skew);
            b = sqrt(1.0 + 3.0 * skew * skew - a * a);
        }
    };

    // E[|z|^d; z < 0].  Below -a / b, z = ((1 - skew) w - a) / b, above it
    // z = ((1 + skew) w - a) / b, so
    //   E[|z|^d; z < 0] = (1 - skew) int_v0^inf ((a + (1 - skew) v) / b)^d g(v) dv
    //                   + (1 + skew) int_0^w1 ((a - (1 + skew) w) / b)^d g(w) dw
    // with v0 = max(0, -a / (1 - skew)), w1 = max(0, a / (1 + skew)).  The
    // half-line is mapped onto [0, 1) by v = v0 + k x / (1 - x), k = 2 (about
    // twice a unit-variance spread; for the t against the closed form at
    // skew 0, within 2e-9 where nu > d + 1 and 1e-5 where nu > d + 0.5).
    // No closed form exists for d other than an integer.  Infinite where
    // the symmetric home's moment of order d is.
    template <class R>
    static R neg_abs_moment(const R *shape, const R &d)
    {
        if (moment_limit >= 0 && !(moment_share * value(shape[moment_limit]) > value(d)))
            return R(std::numeric_limits<double>::infinity());
        const Stretch<R> s(shape);
        const R &a = s.a, &b = s.b;
        auto density = [&](const R &w) { return exp(s.g.logc - s.g.tail(w)); };
        const R left = 1.0 - s.skew, right = 1.0 + s.skew;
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
        R mirrored[shapes];
        for (int i = 0; i < shapes; ++i)
            mirrored[i] = shape[i];
        mirrored[skew] = Parameter::mirrored(shape[skew]);
        return neg_abs_moment(shape, d) + neg_abs_moment(mirrored, d);
    }

    // log f(z) = log b + logc - tail(w), w = (b z + a) / (1 -+ skew).
    template <class R>
    struct Density {
        Stretch<R> s;
        R k0;
        explicit Density(const R *shape) : s(shape), k0(log(s.b) + s.g.logc) {}
        R at(const R &e, const R &, const R &h) const
        {
            const R z = e / sqrt(h);
            const R w = (s.b * z + s.a) / (value(z) < -value(s.a) / value(s.b) ? 1.0 - s.skew : 1.0 + s.skew);
            return k0 - s.g.tail(w) - 0.5 * log(h);
        }
    };

    // |w| put on the left side (scale 1 - skew) with probability
    // (1 - skew) / 2 and on the right (1 + skew) otherwise.
    struct Draw {
        typename Symmetric::Draw w;
        Stretch<double> s;
        explicit Draw(const double *shape) : w(shape), s(shape) {}
        double operator()(random::Stream &r) const
        {
            const double v = std::fabs(w(r));
            const double x = r.uniform() < 0.5 * (1.0 - s.skew) ? -(1.0 - s.skew) * v : (1.0 + s.skew) * v;
            return (x - s.a) / s.b;
        }
    };
};

}  // namespace eng::distribution

#endif
