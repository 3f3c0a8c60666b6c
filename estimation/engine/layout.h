// A model as the engine fits it: a mean model, a variance model and a
// standardised error distribution, their orders and options, and the
// layout of their parameter vector.
#ifndef VOLK_ENGINE_LAYOUT_H
#define VOLK_ENGINE_LAYOUT_H

#include <algorithm>

#include "codes.h"

namespace eng {

// The layout of the parameters:
//   [mu x(1..km) phi(1..AR) theta(1..MA)] omega alpha(1..P) gamma(1..O)
//   beta(1..Q) v(1..kv) [own] [shape...]
// mu with a constant or ARMA mean, phi and theta with an ARMA mean (theta
// also in the GARCH-M model), own the variance model's own parameter
// where it has one (APARCH's power when estimated, GARCH-M's lambda).
// The variance block omega .. beta is contiguous, in the order the
// variance kernels read it.
struct Model {
    Variance variance = Garch;
    Distribution dist = Normal;
    Mean mean = Constant;
    int P = 1, O = 0, Q = 1;
    int AR = 0, MA = 0;  // orders of an ARMA mean (MA also of GARCH-M's)
    // Regressors, T x k column by column: in the mean (coefficients after
    // mu), and in the log-variance of the EGARCH model (after the betas).
    const double *xm = nullptr, *xv = nullptr;
    int km = 0, kv = 0;
    int T = 0;  // observations; the first AR start the AR terms
    // Presample values on the variance scale: none (the sample mean of the
    // squared residuals, at the current mean parameters), one (for the
    // squared residuals and the variances alike), two (squared residuals,
    // then variances) or three (then the squared residuals of the
    // asymmetric terms, by default half the first).
    int presamples = 0;
    double presample[3] = {0.0, 0.0, 0.0};
    bool stationary = true;  // the persistence stays below 1
    double delta = 0.0;      // the APARCH model's power when fixed; 0: estimated

    // What the homes of the variance model and the distribution say of
    // this model, filled in by describe() (variance/all.h).
    int own = 0;                  // the variance model's own parameters
    int lags = 0;                 // the lags its recursion reads beyond its orders' (0: none)
    int shapes = 0;               // the distribution's shape parameters
    bool mean_in_kernel = false;  // the variance kernel filters the mean's residuals
    bool two_series = false;      // the variance kernel reads two prepared series

    // The lags before the sample: the largest order, or the lags the
    // variance model's recursion reads (with the mean in the kernel, its MA
    // order too).
    int m() const
    {
        const int k = std::max(std::max(P, lags), std::max(O, Q));
        return mean_in_kernel && MA > k ? MA : k;
    }
    int n_obs() const { return T - AR; }  // observations in the likelihood
    bool arma() const { return !mean_in_kernel && (AR > 0 || MA > 0); }
    int i_mu() const { return mean != Zero ? 0 : -1; }
    int i_xm() const { return mean != Zero ? 1 : 0; }
    int i_ar() const { return i_xm() + km; }
    int i_ma() const { return i_ar() + AR; }
    int i_omega() const { return i_ma() + MA; }
    int i_alpha() const { return i_omega() + 1; }
    int i_gamma() const { return i_alpha() + P; }
    int i_beta() const { return i_gamma() + O; }
    int i_xv() const { return i_beta() + Q; }
    int i_own() const { return i_xv() + kv; }
    int i_shape() const { return i_own() + own; }
    int n() const { return i_shape() + shapes; }
};

}  // namespace eng

#endif
