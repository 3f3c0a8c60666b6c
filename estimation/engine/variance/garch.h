// GARCH(P, Q): h(t) = omega + sum alpha(i) e(t-i)^2 + sum beta(j) h(t-j),
// on the linear variance kernel.
#ifndef VOLK_ENGINE_VARIANCE_GARCH_H
#define VOLK_ENGINE_VARIANCE_GARCH_H

#include "base.h"
#include "linvarfilter.h"

namespace eng::variance {

struct Garch : Base {
    static bool two_series(const Model &) { return false; }

    template <class R>
    static void filter(const Model &model, const R *params, const Backcast<R> &back, Work<R> &work)
    {
        linear_filter(model, model.P, model.Q, params + model.i_omega(), back, work);
    }
    // The linear kernel of orders p and q on the coefficients c (omega, the
    // alphas, the betas); before the sample the residuals the root of the
    // news value, the variances the variance value.
    template <class R>
    static void linear_filter(const Model &model, int p, int q, const R *c, const Backcast<R> &back, Work<R> &work)
    {
        const int m = model.m(), N = m + model.n_obs();
        const R root = sqrt(back.news);
        for (int t = 0; t < m; ++t)
            work.e[t] = root;
        kern::linvarfilter(kern::Filter(p, model.O, q, m, N), work.e.data(), c, &back.variance, work.h.data());
    }

    static void step(const Model &model, const double *params, Work<double> &work, int t, int)
    {
        kern::linvar_steps<double, 0>(step_at(model, t), work.e.data(), params + model.i_omega(), work.h.data());
    }
    // A step, and E h ahead, of the linear kernel of orders p and q on the
    // coefficients c (omega, the alphas, the betas): the recursion of a
    // model that is a GARCH(p, q) in coefficients it derives.
    static void linear_step(int p, int q, const double *c, Work<double> &work, int t)
    {
        kern::linvar_steps<double, 0>(kern::Filter(p, 0, q, t, t + 1), work.e.data(), c, work.h.data());
    }
    static void linear_forecast_of(const Model &model, int p, int q, const double *c, const Work<double> &work, int s,
                                   int H, double *v)
    {
        Model linear = model;
        linear.P = p;
        linear.O = 0;
        linear.Q = q;
        std::vector<double> theta(static_cast<size_t>(linear.i_omega()) + 1 + p + q, 0.0);
        std::copy(c, c + 1 + p + q, theta.begin() + linear.i_omega());
        linear_forecast(linear, theta.data(), 0.0, work, s, H, v);
    }

    static bool expected_variance(const Model &model, const double *params, const Work<double> &work, int s, int H,
                                  double *v)
    {
        // With no gamma terms (O = 0) the 0.5 is never read.
        linear_forecast(model, params, 0.5, work, s, H, v);
        return true;
    }

    // omega on the scale of the variance.
    static void limits(const Model &model, double var, Limits &limits)
    {
        positive_limits(model, 1e-10 * var, 100.0 * var, limits);
    }
    static void start(const Model &model, double var, double persistence, double news, double *params)
    {
        // Persistence 0.95 and news 0.05 at orders 1, 1 give alpha 0.05, beta 0.90 and omega 0.05
        // var, whose long-run level is var again.
        params[model.i_omega()] = var * positive_start(model, persistence, news, params);
    }
    static void to_units(const Model &model, double c, std::vector<double> &params, Eigen::MatrixXd &J)
    {
        // Data times 10 multiplies omega by 100; alpha and beta stay.
        scale(params, J, model.i_omega(), c * c);
    }

    // E z^2 = 1.
    static bool weights_vary(const Model &) { return false; }
    template <class R>
    static void news_weights(const Model &, const R *, R &alpha_w, R &gamma_w)
    {
        alpha_w = R(1.0);
        gamma_w = R(0.0);
    }
    static double unconditional(const Model &model, const double *params, double persistence)
    {
        // Infinite from persistence 1 upwards.
        return variance_level(model, params, persistence);
    }
};

}  // namespace eng::variance

#endif
