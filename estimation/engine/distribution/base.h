// What every distribution's home says, and the defaults the homes keep
// where they have nothing to add.  A home says: its number of shape
// parameters, their bounds and starting values, and its log-density as a
// template on the number type (double for values, Dual for values with
// exact gradients), with the constants worked out once per evaluation.
#ifndef VOLK_ENGINE_DISTRIBUTION_BASE_H
#define VOLK_ENGINE_DISTRIBUTION_BASE_H

#include "../dual.h"
#include "kernel.h"

namespace eng {

constexpr double kLogSqrt2Pi = 0.91893853320467274178;
constexpr double kPi = 3.14159265358979323846;

namespace distribution {

struct Base {
    // The shape parameters' bounds and starting values (shapes entries).
    static void bounds(double *, double *) {}
    static void start(double *) {}
};

}  // namespace distribution
}  // namespace eng

#endif
