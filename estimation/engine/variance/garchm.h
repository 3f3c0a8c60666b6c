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
        const kern::RiskPremModel<R> kernel{kern::Filter(model.P, 0, model.Q, m, N), model.MA,
                                            params + model.i_ma(),    params + model.i_omega(),
                                            params + model.i_own(),   params + model.i_alpha(),
                                            params + model.i_beta()};
        kern::riskpremfilter(kernel, work.x.data(), &b, work.y.data(), work.e.data(), work.h.data());
    }

    static void limits(const Model &model, double var, Limits &limits)
    {
        limits.bound(model.i_own(), -10.0, 10.0);
        Garch::limits(model, var, limits);
    }
};

}  // namespace eng::variance

#endif
