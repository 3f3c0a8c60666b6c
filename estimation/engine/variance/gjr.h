// GJR(P, O, Q): GARCH with gamma(i) e(t-i)^2 added on days of negative
// e(t-i), on the threshold kernel.  The threshold model of the standard
// deviation (tarch.h) runs the same recursion on |e|: both are
// Threshold<power>, power 2 here.
#ifndef VOLK_ENGINE_VARIANCE_GJR_H
#define VOLK_ENGINE_VARIANCE_GJR_H

#include <cmath>

#include "base.h"
#include "threshvarfilter.h"

namespace eng::variance {

// The threshold recursion of the POWER-th power of the standard deviation
// (2: the variance, 1: the standard deviation) on |e|^POWER.
template <int POWER>
struct Threshold : Base {
    static constexpr bool on_sd = POWER == 1;
    static constexpr int presamples = 3;  // and the asymmetric terms' news

    // The series the threshold kernel reads: |e|^POWER, and the same on
    // the days of negative residuals.  Before the sample each holds its
    // sample mean; with presample values given, the first holds the news
    // value and the second the third value or half the first (their roots
    // for the standard deviation).
    template <class R>
    static void filter(const Model &model, const R *params, const Backcast<R> &back, Work<R> &work)
    {
        const int m = model.m(), T = model.n_obs(), N = m + T;
        R sx(0.0), sy(0.0);
        for (int t = m; t < N; ++t) {
            prepare(work, t, work.e2[t]);
            sx += work.x[t];
            sy += work.y[t];
        }
        const R px = model.presamples > 0 ? (on_sd ? sqrt(back.news) : back.news) : sx / static_cast<double>(T);
        const R py = model.presamples > 2   ? (on_sd ? R(std::sqrt(model.presample[2])) : R(model.presample[2]))
                     : model.presamples > 0 ? 0.5 * px
                                            : sy / static_cast<double>(T);
        for (int t = 0; t < m; ++t) {
            work.x[t] = px;
            work.y[t] = py;
        }
        const R hb = on_sd ? sqrt(back.variance) : back.variance;
        kern::threshvarfilter(kern::Filter(model.P, model.O, model.Q, m, N), work.x.data(), work.y.data(),
                              params + model.i_omega(), &hb, work.h.data());
        if (on_sd)
            for (int t = m; t < N; ++t)
                work.h[t] = kern::sq(work.h[t]);
    }

    // The series the kernel reads at t, e2 the square of work.e[t].
    template <class R>
    static void prepare(Work<R> &work, int t, const R &e2)
    {
        work.x[t] = on_sd ? fabs(work.e[t]) : e2;
        work.y[t] = value(work.e[t]) < 0.0 ? work.x[t] : R(0.0);
    }
    static void prepare(Work<double> &work, int t) { prepare(work, t, kern::sq(work.e[t])); }

    // The recursion of the standard deviation steps in work.s.
    static void step(const Model &model, const double *params, Work<double> &work, int t, int)
    {
        double *k = on_sd ? work.s.data() : work.h.data();
        kern::threshvar_steps<double, 0>(step_at(model, t), work.x.data(), work.y.data(), params + model.i_omega(), k);
        if (on_sd)
            work.h[t] = kern::sq(work.s[t]);
    }
    static void take(const Model &, const double *, Work<double> &work, int t) { prepare(work, t); }
    static void take_start(const Model &, const double *, Work<double> &work, int t)
    {
        prepare(work, t);
        if (on_sd)
            work.s[t] = std::sqrt(work.h[t]);
    }

    // The variance's by its own recursion, with E[z^2; z < 0]; the standard
    // deviation's by its first two moments.
    static bool expected_variance(const Model &model, const double *params, const Work<double> &work, int s, int H,
                                  double *v)
    {
        if (on_sd)
            return sd_recursion_forecast(model, params, work, s, H, v);
        linear_forecast(model, params, neg_square_moment(model.dist, params + model.i_shape()), work, s, H, v);
        return true;
    }

    // omega on the scale of the recursion: the variance, or the standard
    // deviation.
    static double omega_scale(double var) { return on_sd ? std::sqrt(var) : var; }
    static void limits(const Model &model, double var, Limits &limits)
    {
        positive_limits(model, 1e-10 * omega_scale(var), 100.0 * omega_scale(var), limits);
    }
    static void start(const Model &model, double var, double persistence, double news, double *params)
    {
        params[model.i_omega()] = omega_scale(var) * positive_start(model, persistence, news, params);
    }
    static void to_units(const Model &model, double c, std::vector<double> &params, Eigen::MatrixXd &J)
    {
        scale(params, J, model.i_omega(), on_sd ? c : c * c);
    }

    // E|z|^POWER and E[|z|^POWER; z < 0] (for the variance, 1 and
    // E[z^2; z < 0], a half for symmetric errors).
    static bool weights_vary(const Model &model)
    {
        return on_sd || !with_distribution(model.dist, [](auto home) { return home.symmetric; });
    }
    template <class R>
    static void news_weights(const Model &model, const R *params, R &alpha_w, R &gamma_w)
    {
        const R *shape = params + model.i_shape();
        if (on_sd) {
            alpha_w = abs_moment(model.dist, shape, R(1.0));
            gamma_w = neg_abs_moment(model.dist, shape, R(1.0));
        } else {
            alpha_w = R(1.0);
            gamma_w = neg_square_moment(model.dist, shape);
        }
    }
    static double unconditional(const Model &model, const double *params, double persistence)
    {
        return on_sd ? sd_recursion_variance(model, params) : variance_level(model, params, persistence);
    }
};

struct Gjr : Threshold<2> {};

}  // namespace eng::variance

#endif
