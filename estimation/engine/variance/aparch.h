// APARCH(P, O, Q): sd(t)^delta = omega + sum alpha(i) |e(t-i)|^delta
// + sum gamma(i) |e(t-i)|^delta on days of negative e(t-i)
// + sum beta(j) sd(t-j)^delta, sd = sqrt(h), on the power kernel; the
// power delta estimated (its own parameter) or fixed.
#ifndef VOLK_ENGINE_VARIANCE_APARCH_H
#define VOLK_ENGINE_VARIANCE_APARCH_H

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "base.h"
#include "powvarfilter.h"

namespace eng::variance {

struct Aparch : Base {
    static int own(const Model &model) { return model.delta > 0.0 ? 0 : 1; }
    static constexpr int presamples = 3;  // and the asymmetric terms' news

    // The power at params: estimated, or fixed.
    template <class R>
    static R power(const Model &model, const R *params)
    {
        return own(model) ? params[model.i_own()] : R(model.delta);
    }

    // |e|^delta and the same on negative days, taken here once for the
    // presample's means and the kernel (its data power then 1: the same
    // bits as the kernel's own pow); before the sample each holds the
    // sample mean of its series (with presample values given, the news
    // value, and the third or half the first, as powers of their roots),
    // and the standard deviation the root of the variance value.
    template <class R>
    static void filter(const Model &model, const R *params, const Backcast<R> &back, Work<R> &work)
    {
        const int m = model.m(), T = model.n_obs(), N = m + T;
        const R d = power(model, params);
        const R root = 1.0 / d, one(1.0);
        R sx(0.0), sy(0.0);
        for (int t = m; t < N; ++t) {
            prepare(d, work, t);
            sx += work.x[t];
            sy += work.y[t];
        }
        const R px = model.presamples > 0 ? sqrt(back.news) : pow(sx / static_cast<double>(T), root);
        const R py = model.presamples > 2   ? R(std::sqrt(model.presample[2]))
                     : model.presamples > 0 ? px * std::sqrt(0.5)
                                            : pow(sy / static_cast<double>(T), root);
        const R pxd = pow(px, d), pyd = pow(py, d);
        for (int t = 0; t < m; ++t) {
            work.x[t] = pxd;
            work.y[t] = pyd;
        }
        const R hb = sqrt(back.variance);
        kern::powvarfilter(kern::Filter(model.P, model.O, model.Q, m, N), work.x.data(), work.y.data(),
                           params + model.i_omega(), &one, &d, &hb, work.h.data());
        for (int t = m; t < N; ++t)
            work.h[t] = kern::sq(work.h[t]);
    }

    // The series the kernel reads at t: |e|^d and the same on negative
    // days.
    template <class R>
    static void prepare(const R &d, Work<R> &work, int t)
    {
        const R a = fabs(work.e[t]);
        work.x[t] = value(a) > 0.0 ? pow(a, d) : R(0.0);
        work.y[t] = value(work.e[t]) < 0.0 ? work.x[t] : R(0.0);
    }

    // The recursion of the standard deviation steps in work.s.
    static void step(const Model &model, const double *params, Work<double> &work, int t, int)
    {
        const double d = power(model, params), one = 1.0;
        kern::powvar_steps(step_at(model, t), work.x.data(), work.y.data(), params + model.i_omega(), &one, &d,
                           work.s.data());
        work.h[t] = kern::sq(work.s[t]);
    }
    static void take(const Model &model, const double *params, Work<double> &work, int t)
    {
        prepare(power(model, params), work, t);
    }
    static void take_start(const Model &model, const double *params, Work<double> &work, int t)
    {
        take(model, params, work, t);
        work.s[t] = std::sqrt(work.h[t]);
    }

    // At a power of 2, the GJR's recursion; at 1, the threshold model's of
    // the standard deviation; no closed form at others.
    static bool expected_variance(const Model &model, const double *params, const Work<double> &work, int s, int H,
                                  double *v)
    {
        const double d = power(model, params);
        if (d == 2.0) {
            linear_forecast(model, params, neg_square_moment(model.dist, params + model.i_shape()), work, s, H, v);
            return true;
        }
        return d == 1.0 && sd_recursion_forecast(model, params, work, s, H, v);
    }

    // omega on the scale of a power of the standard deviation, from 0.2
    // to 4: bounds wide enough for any of them.
    // A stationary model wants E|z|^delta finite: with errors whose moments
    // end at a share of a shape parameter (nu, or nu / 2), delta stays 0.05
    // below it.
    static void limits(const Model &model, double var, Limits &limits)
    {
        if (own(model))
            limits.bound(model.i_own(), 0.2, 4.0);
        const int limit = with_distribution(model.dist, [](auto home) { return home.moment_limit; });
        const double share = with_distribution(model.dist, [](auto home) { return home.moment_share; });
        if (model.stationary && limit >= 0) {
            const int shape = model.i_shape() + limit;
            if (own(model)) {
                Linear l{std::vector<double>(model.n(), 0.0), -0.05};
                l.c[model.i_own()] = 1.0;
                l.c[shape] = -share;
                limits.linear.push_back(l);
            } else {
                limits.lower[shape] = std::max(limits.lower[shape], (model.delta + 0.05) / share);
            }
        }
        positive_limits(model, 1e-10 * std::min(1.0, var * var), 100.0 * std::max(1.0, var * var), limits);
    }
    // From the power 2 when it is estimated.
    static void start(const Model &model, double var, double persistence, double news, double *params)
    {
        if (own(model))
            params[model.i_own()] = 2.0;
        const double left = positive_start(model, persistence, news, params);
        params[model.i_omega()] = crm::pow(var, power(model, params) / 2) * left;
    }
    // omega by c^delta.
    static void to_units(const Model &model, double c, std::vector<double> &params, Eigen::MatrixXd &J)
    {
        const int io = model.i_omega();
        scale(params, J, io, crm::pow(c, power(model, params.data())));
        if (own(model))
            J(io, model.i_own()) = params[io] * crm::log(c);
    }

    // E|z|^delta and E[|z|^delta; z < 0].
    template <class R>
    static void news_weights(const Model &model, const R *params, R &alpha_w, R &gamma_w)
    {
        const R *shape = params + model.i_shape();
        const R d = power(model, params);
        alpha_w = abs_moment(model.dist, shape, d);
        gamma_w = neg_abs_moment(model.dist, shape, d);
    }
    // With the power 2, the variance's recursion; with 1, the standard
    // deviation's; else none in closed form.
    static double unconditional(const Model &model, const double *params, double persistence)
    {
        const double d = power(model, params);
        return d == 2.0   ? variance_level(model, params, persistence)
               : d == 1.0 ? sd_recursion_variance(model, params)
                          : std::numeric_limits<double>::quiet_NaN();
    }

    // Below 2, |e|^delta is kinked at e = 0: between 1 and 2 in its
    // curvature only (the pieces between the kinks still hold maxima of
    // their own, a kink from the best: 4 kinks on each side are searched),
    // below 1 with infinite slopes (cusps).
    static bool kinked_in_mu(const Model &model, const double *params) { return power(model, params) < 2.0; }
    static std::size_t kinks_searched(const Model &model, const double *params)
    {
        return power(model, params) > 1.0 ? 4 : 16;
    }
    static bool cusped(const Model &model, const double *params) { return power(model, params) < 1.0; }

    // The likelihood may rise to a maximum on the power's lower bound and
    // hold a higher one inside: a climb that ends on the bound climbs
    // again from the powers 0.5 and 1, the others where it ended.
    static bool restart(const Model &model, int round, const std::vector<double> &best,
                        const std::vector<double> &lower, std::vector<double> &from)
    {
        const int id = model.i_own();
        if (!own(model) || round > 1 || !(best[id] <= lower[id] * (1.0 + 1e-6)))
            return false;
        from = best;
        from[id] = round == 0 ? 0.5 : 1.0;
        return true;
    }
};

}  // namespace eng::variance

#endif
