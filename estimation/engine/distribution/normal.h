// Standard normal errors.
#ifndef VOLK_ENGINE_DISTRIBUTION_NORMAL_H
#define VOLK_ENGINE_DISTRIBUTION_NORMAL_H

#include "base.h"

namespace eng::distribution {

struct Normal : Base {
    static constexpr int shapes = 0;
    static const char *outside(const double *) { return nullptr; }

    // E|z|^d = 2^(d/2) Gamma((d + 1) / 2) / sqrt(pi)
    template <class R>
    static R abs_moment(const R *, const R &d)
    {
        return exp(0.5 * d * crm::log(2.0) + log_gamma((d + 1.0) * 0.5)) / kSqrtPi;
    }

    template <class R>
    struct Density {
        explicit Density(const R *) {}
        // log f(e / sqrt(h)) - log(h) / 2, e2 = e^2
        R at(const R &, const R &e2, const R &h) const { return -kLogSqrt2Pi - 0.5 * (e2 / h + log(h)); }
    };

    struct Draw {
        explicit Draw(const double *) {}
        double operator()(random::Stream &s) const { return s.normal(); }
    };
};

}  // namespace eng::distribution

#endif
