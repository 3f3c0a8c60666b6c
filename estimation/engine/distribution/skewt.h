// Hansen's (1994) skewed t, standardised to unit variance: nu degrees of
// freedom (above 2) and the asymmetry skew (Hansen's lambda, in (-1, 1);
// 0 the symmetric t).
#ifndef VOLK_ENGINE_DISTRIBUTION_SKEWT_H
#define VOLK_ENGINE_DISTRIBUTION_SKEWT_H

#include "studentt.h"

namespace eng::distribution {

struct SkewT : Base {
    static constexpr int shapes = 2;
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

    // log f(z) = log b + log c - (nu + 1) / 2 log(1 + w^2 / (nu - 2)),
    // w = (b z + a) / (1 -+ skew), the sign by the side of -a / b.
    template <class R>
    struct Density {
        R nu, skew, k0, k1, a, b;
        explicit Density(const R *shape) : nu(shape[0]), skew(shape[1])
        {
            const R logc = StudentT::log_constant(nu);
            const R c = exp(logc);
            a = 4.0 * skew * c * (nu - 2.0) / (nu - 1.0);
            b = sqrt(1.0 + 3.0 * skew * skew - a * a);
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
};

}  // namespace eng::distribution

#endif
