// The log-likelihood of a model as a template on the number type (double
// for values, Dual for values with exact gradients): the mean's residuals,
// the variances from the variance model's home, the densities from the
// distribution's.
#ifndef VOLK_ENGINE_LIKELIHOOD_H
#define VOLK_ENGINE_LIKELIHOOD_H

#include <cmath>
#include <limits>

#include "mean.h"
#include "presample.h"
#include "variance/all.h"
#include "work.h"

namespace eng {

// The sum of the log-densities of the residuals e[m .. N-1] (squares e2)
// with variances h[m .. N-1], each into each[t - m] when given; NaN where a
// variance is not positive and finite.
template <class Density, class R>
R sum_density(const Density &density, const R *e, const R *e2, const R *h, int m, int N, R *each)
{
    R ll(0.0);
    for (int t = m; t < N; ++t) {
        const double hv = value(h[t]);
        if (!(hv > 0.0) || !std::isfinite(hv))
            return R(std::numeric_limits<double>::quiet_NaN());
        const R lt = density.at(e[t], e2[t], h[t]);
        if (each)
            each[t - m] = lt;
        ll += lt;
    }
    return ll;
}

// The residuals (work.e), their squares (work.e2) and the variances
// (work.h) of the observations y at params, from entry m on.
template <class R>
void variances(const Model &model, const double *y, const R *params, Work<R> &work)
{
    const int m = model.m(), T = model.n_obs(), N = m + T;
    residuals(model, y, params, work);
    // The squared residuals, kept for the density.
    R sum2(0.0);
    for (int t = m; t < N; ++t) {
        work.e2[t] = kern::sq(work.e[t]);
        sum2 += work.e2[t];
    }
    const Backcast<R> back = backcast(model, sum2 / static_cast<double>(T));
    with_variance(model.variance, [&](auto home) { home.filter(model, params, back, work); });
    if (model.mean_in_kernel)  // the kernel's residuals
        for (int t = m; t < N; ++t)
            work.e2[t] = kern::sq(work.e[t]);
}

// The log-likelihood of the observations y at params; fills work.e
// (residuals) and work.h (variances) from entry m on.  NaN where a variance
// is not positive and finite.  With `each`, each observation's
// contribution goes there.
template <class R>
R loglik(const Model &model, const double *y, const R *params, Work<R> &work, R *each = nullptr)
{
    const int m = model.m(), N = m + model.n_obs();
    variances(model, y, params, work);
    return with_distribution(model.dist, [&](auto home) {
        using Density = typename decltype(home)::template Density<R>;
        return sum_density(Density(params + model.i_shape()), work.e.data(), work.e2.data(), work.h.data(), m, N, each);
    });
}

}  // namespace eng

#endif
