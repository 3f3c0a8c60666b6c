// NAGARCH(P, Q): h(t) = omega + sum alpha(i) (e(t-i) - theta sd(t-i))^2
// + sum beta(j) h(t-j), sd = sqrt(h): the news shifted by theta standard
// deviations before it is squared (theta > 0: bad news raises the
// variance more than good), theta its own parameter, on the shifted
// variance kernel.  E (e - theta sd)^2 = (1 + theta^2) E h, so the
// persistence is (1 + theta^2) sum alpha + sum beta whatever the errors,
// and E h ahead follows the linear recursion with those weights.
#ifndef VOLK_ENGINE_VARIANCE_NAGARCH_H
#define VOLK_ENGINE_VARIANCE_NAGARCH_H

#include <cmath>

#include "base.h"
#include "shiftvarfilter.h"

namespace eng::variance {

struct Nagarch : Base {
    static int own(const Model &) { return 1; }
    static bool two_series(const Model &) { return false; }

    // Before the sample the news term is its expectation, (1 + theta^2)
    // times the news value, with the variances the variance value: the
    // residuals there are set so that (e - theta sd)^2 is that.
    template <class R>
    static void filter(const Model &model, const R *params, const Backcast<R> &back, Work<R> &work)
    {
        const int m = model.m(), N = m + model.n_obs();
        const R theta = params[model.i_own()];
        const R before = theta * sqrt(back.variance) + sqrt((1.0 + theta * theta) * back.news);
        for (int t = 0; t < m; ++t)
            work.e[t] = before;
        kern::shiftvarfilter(kern::Filter(model.P, 0, model.Q, m, N), work.e.data(), params + model.i_omega(), theta,
                             &back.variance, work.h.data());
    }

    static void step(const Model &model, const double *params, Work<double> &work, int t, int)
    {
        kern::shiftvar_steps(kern::Filter(model.P, 0, model.Q, t, t + 1), work.e.data(), params + model.i_omega(),
                             params[model.i_own()], work.h.data());
    }

    // E h ahead: the news term of a lag before s as it was, of later lags
    // (1 + theta^2) E h.
    static bool expected_variance(const Model &model, const double *params, const Work<double> &work, int s, int H,
                                  double *v)
    {
        const double theta = params[model.i_own()];
        linear_forecast(model, params, 0.0, 1.0 + theta * theta,
                        [&](int lag) { return kern::sq(work.e[lag] - theta * std::sqrt(work.h[lag])); }, work, s, H,
                        v);
        return true;
    }

    // GARCH's, with theta within -+5 (from 0).
    static void limits(const Model &model, double var, Limits &limits)
    {
        limits.bound(model.i_own(), -5.0, 5.0);
        positive_limits(model, 1e-10 * var, 100.0 * var, limits);
    }
    static void start(const Model &model, double var, double persistence, double news, double *params)
    {
        params[model.i_own()] = 0.0;
        params[model.i_omega()] = var * positive_start(model, persistence, news, params);
    }
    static void to_units(const Model &model, double c, std::vector<double> &params, Eigen::MatrixXd &J)
    {
        scale(params, J, model.i_omega(), c * c);
    }

    // The alphas' weight 1 + theta^2, which moves with theta.
    static bool weights_vary(const Model &) { return true; }
    template <class R>
    static void news_weights(const Model &model, const R *params, R &alpha_w, R &gamma_w)
    {
        const R theta = params[model.i_own()];
        alpha_w = 1.0 + theta * theta;
        gamma_w = R(0.0);
    }
    static double unconditional(const Model &model, const double *params, double persistence)
    {
        return variance_level(model, params, persistence);
    }
};

}  // namespace eng::variance

#endif
