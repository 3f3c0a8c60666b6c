// GARCH-M(P, Q): GARCH(P, Q) with lambda sqrt(h(t)) in the mean (lambda
// its own parameter) and MA terms of the mean's residuals, the residuals
// and the variances filtered together by the risk-premium kernel.  Its
// bounds, starting values and units are GARCH's, with lambda's bounds
// (lambda is free of the data's units).
#ifndef VOLK_ENGINE_VARIANCE_GARCHM_H
#define VOLK_ENGINE_VARIANCE_GARCHM_H

#include "garch.h"
#include "riskpremfilter.h"

namespace eng::variance {

struct Garchm : Garch {
    static int own(const Model &) { return 1; }
    static bool two_series(const Model &) { return true; }
    static constexpr bool mean_in_kernel = true;
    static constexpr int presamples = 1;  // the variance: before the sample the residuals are 0
    static const char *refusal(const Model &model)
    {
        return model.mean == Arma || model.AR > 0
                   ? "The garch-m model takes a constant or zero mean, with MA terms ('MA')."
                   : nullptr;
    }

    // The kernel filters the mean's residuals and the variances in one
    // pass, from the observations less the mean's level (work.e on entry);
    // before the sample the residuals are 0, and the squared news and the
    // variance the square of the back-cast value's root.
    template <class R>
    static void filter(const Model &model, const R *params, const Backcast<R> &back, Work<R> &work)
    {
        const int m = model.m(), N = m + model.n_obs();
        for (int t = m; t < N; ++t)
            work.x[t] = work.e[t];
        const R b = sqrt(back.variance);
        kern::riskpremfilter(kernel(model, params, m, N), work.x.data(), &b, work.y.data(), work.e.data(),
                             work.h.data());
    }

    template <class R>
    static kern::RiskPremModel<R> kernel(const Model &model, const R *params, int m, int N)
    {
        return {kern::Filter(model.P, 0, model.Q, m, N),
                model.MA,
                params + model.i_ma(),
                params + model.i_omega(),
                params + model.i_own(),
                params + model.i_alpha(),
                params + model.i_beta()};
    }

    // A simulation's step runs the kernel over t (its residual there a
    // placeholder, x[t] = 0) for the variance; after the draw, again on the
    // observation less the level, for the residual as a fit computes it.
    static void step(const Model &model, const double *params, Work<double> &work, int t, int)
    {
        work.x[t] = 0.0;
        kern::riskprem_steps<double, 0>(kernel(model, params, t, t + 1), work.x.data(), work.y.data(), work.e.data(),
                                        work.h.data());
    }
    // lambda sqrt(h(t)) and the MA terms.
    static double in_mean(const Model &model, const double *params, const Work<double> &work, int t)
    {
        double v = params[model.i_own()] * std::sqrt(work.h[t]);
        for (int j = 0; j < model.MA; ++j)
            v += params[model.i_ma() + j] * work.e[t - 1 - j];
        return v;
    }
    static void take(const Model &model, const double *params, Work<double> &work, int t)
    {
        work.x[t] = work.e[t];
        kern::riskprem_steps<double, 0>(kernel(model, params, t, t + 1), work.x.data(), work.y.data(), work.e.data(),
                                        work.h.data());
    }
    // The kernel's squared news (work.y) and residuals (work.e) before t.
    static void take_start(const Model &, const double *, Work<double> &work, int t) { work.y[t] = work.e[t]; }

    static void limits(const Model &model, double var, Limits &limits)
    {
        limits.bound(model.i_own(), -10.0, 10.0);
        Garch::limits(model, var, limits);
    }
};

}  // namespace eng::variance

#endif
