// The threshold model of the standard deviation, TARCH(P, O, Q):
// sd(t) = omega + sum alpha(i) |e(t-i)| + sum gamma(i) |e(t-i)| on days of
// negative e(t-i) + sum beta(j) sd(t-j), sd = sqrt(h): GJR's recursion
// (gjr.h) on the standard deviation.
#ifndef VOLK_ENGINE_VARIANCE_TARCH_H
#define VOLK_ENGINE_VARIANCE_TARCH_H

#include "gjr.h"

namespace eng::variance {

struct Tarch : Threshold<1> {
    // |e| is kinked at e = 0.
    static bool kinked_in_mu(const Model &, const double *) { return true; }
};

}  // namespace eng::variance

#endif
