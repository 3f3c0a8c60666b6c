// The mean model: a constant (or none) with regressors, and an ARMA mean's
// residuals by the moving-average kernel.
#ifndef VOLK_ENGINE_MEAN_H
#define VOLK_ENGINE_MEAN_H

#include <cstddef>

#include "dual.h"
#include "innovfilter.h"
#include "layout.h"
#include "work.h"

namespace eng {

// The mean's level at observation t (of all model.T): mu and the
// regressors.
template <class R>
R level(const Model &model, const R *params, int t)
{
    R v = model.mean != Zero ? params[model.i_mu()] : R(0.0);
    for (int k = 0; k < model.km; ++k)
        v += params[model.i_xm() + k] * model.xm[t + static_cast<std::ptrdiff_t>(k) * model.T];
    return v;
}

// An observation *y less its level and the AR terms of the observations
// before it (y[-1], y[-2], ...).
template <class R>
R less_ar(const Model &model, const R *params, const double *y, const R &lev)
{
    const R *phi = params + model.i_ar();
    R x = y[0] - lev;
    for (int i = 0; i < model.AR; ++i)
        x -= phi[i] * y[-1 - i];
    return x;
}

// The mean's residuals into work.e[m ..]: the observations less the
// level; with an ARMA mean, less the AR terms too, then the MA recursion
// with zero innovations before the sample.  (With the mean in the
// variance kernel, the observations less the level, which that kernel
// takes from there.)
template <class R>
void residuals(const Model &model, const double *y, const R *params, Work<R> &work)
{
    const int m = model.m(), T = model.n_obs();
    if (!model.arma()) {
        if (model.km == 0) {  // one level for every observation
            const R lev = level(model, params, 0);
            for (int t = 0; t < T; ++t)
                work.e[m + t] = y[t] - lev;
        } else {
            for (int t = 0; t < T; ++t)
                work.e[m + t] = y[t] - level(model, params, t);
        }
        return;
    }
    for (int t = 0; t < T; ++t)
        work.u[model.MA + t] = less_ar(model, params, y + model.AR + t, level(model, params, model.AR + t));
    R ss(0.0);
    kern::innovfilter(work.u.data(), params + model.i_ma(), model.MA, model.MA + T, work.v.data(), &ss);
    for (int t = 0; t < T; ++t)
        work.e[m + t] = work.v[model.MA + t];
}

}  // namespace eng

#endif
