// What every distribution's home says, and the defaults the homes keep
// where they have nothing to add.  A home says: its number of shape
// parameters, their bounds and starting values, its log-density as a
// template on the number type (double for values, Dual for values with
// exact gradients) with the constants worked out once per evaluation, and
// the moments the variance models' persistence takes: E|z|^d
// (abs_moment), and where it is not symmetric E[|z|^d; z < 0]
// (neg_abs_moment), templates on the number type too; and its draws
// (Draw: constants worked out once, then a draw from a random stream per
// call, the same bits on every target).
#ifndef VOLK_ENGINE_DISTRIBUTION_BASE_H
#define VOLK_ENGINE_DISTRIBUTION_BASE_H

#include "../dual.h"
#include "../random.h"
#include "kernel.h"

#include <cmath>
#include <limits>

namespace eng {

constexpr double kLogSqrt2Pi = 0.91893853320467274178;
constexpr double kPi = 3.14159265358979323846;
constexpr double kSqrtPi = 1.7724538509055160273;

namespace distribution {

// An observation's terms for the GARCH model's own derivative recursions
// (garch_gradient.h), from a home's Observation: the factor w whose log
// the pass sums apart (homes with logs), or the part of log f it sums as
// it is (direct); the first derivatives of log f in h and e2 and in the
// shape (dshape; score_shape, the observation's score in it, when asked
// for); and when asked for, the second derivatives (h, e2, shape).
struct ObservationTerms {
    double w = 1.0, direct = 0.0;
    double dldh = 0.0, dlde2 = 0.0, dshape = 0.0, score_shape = 0.0;
    double lhh = 0.0, lhe = 0.0, lee = 0.0, lhn = 0.0, len = 0.0, lnn = 0.0;
};

struct Base {
    // Every home says why finite shape parameters lie outside its domain,
    // where it is defined with unit variance, in a sentence (nullptr where
    // they lie inside; the fit's bounds lie within it):
    //   static const char *outside(const double *shape);
    // Base has no default, so that a home cannot leave it out.
    // The shape parameters' bounds and starting values (shapes entries).
    static void bounds(double *, double *) {}
    static void start(double *) {}
    // Symmetric about 0: E[|z|^d; z < 0] is half of E|z|^d.
    static constexpr bool symmetric = true;
    // The shape parameter below which E|z|^d is infinite (d at least it,
    // times moment_share), as its index among the shapes; -1: every moment
    // is finite.
    static constexpr int moment_limit = -1;
    static constexpr double moment_share = 1.0;
    // Whether E[exp(c |z|); side] is finite (c > 0; side 1 the right half,
    // -1 the left): the tails fall faster than any exponential.
    static bool exponential_moment(const double *, double, int) { return true; }
};

// The moments of a home that gives them a side at a time (a static
// side_moment(shape, d, side): E[|z|^d; z on the side], side -1 the left).
template <class Home>
struct BySides {
    template <class R>
    static R neg_abs_moment(const R *shape, const R &d)
    {
        return Home::side_moment(shape, d, -1.0);
    }
    template <class R>
    static R abs_moment(const R *shape, const R &d)
    {
        return Home::side_moment(shape, d, -1.0) + Home::side_moment(shape, d, 1.0);
    }
};

}  // namespace distribution
}  // namespace eng

#endif
