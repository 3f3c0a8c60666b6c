// Standard normal errors.
#ifndef VOLK_ENGINE_DISTRIBUTION_NORMAL_H
#define VOLK_ENGINE_DISTRIBUTION_NORMAL_H

#include "base.h"

namespace eng::distribution {

struct Normal : Base {
    static constexpr int shapes = 0;

    template <class R>
    struct Density {
        explicit Density(const R *) {}
        // log f(e / sqrt(h)) - log(h) / 2, e2 = e^2
        R at(const R &, const R &e2, const R &h) const { return -kLogSqrt2Pi - 0.5 * (e2 / h + log(h)); }
    };
};

}  // namespace eng::distribution

#endif
