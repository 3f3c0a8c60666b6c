// EGARCH(P, O, Q): log h(t) = omega + sum alpha(i) z(t-i)
// + sum gamma(i) |z(t-i)| + sum beta(j) log h(t-j), z = e / sqrt(h), on the
// log-variance kernel, with regressors' terms v' x(t) added to the
// log-variance where there are any (kv > 0): EGARCH-X, which is EGARCH
// where their coefficients are 0.
#ifndef VOLK_ENGINE_VARIANCE_EGARCH_H
#define VOLK_ENGINE_VARIANCE_EGARCH_H

#include <cstddef>

#include "base.h"
#include "logvarfilter.h"

namespace eng::variance {

struct Egarch : Base {
    static constexpr bool variance_regressors = true;
    static constexpr int presamples = 1;  // the variance: before the sample z is 0
    // The second series holds the regressors' term of each step.
    static bool two_series(const Model &model) { return model.kv > 0; }

    // Before the sample: no news (residuals 0), and the variance.
    template <class R>
    static void filter(const Model &model, const R *params, const Backcast<R> &back, Work<R> &work)
    {
        const int m = model.m(), T = model.n_obs(), N = m + T;
        for (int t = 0; t < m; ++t)
            work.e[t] = R(0.0);
        const R sd = sqrt(back.variance);
        const kern::Filter f(model.P, model.O, model.Q, m, N);
        const R *block = params + model.i_omega();
        if (model.kv == 0) {
            kern::logvarfilter(f, work.e.data(), block, &sd, work.h.data());
            return;
        }
        for (int t = 0; t < T; ++t)
            work.y[m + t] = regressors_term(model, params, model.AR + t);
        kern::logvarfilter(f, work.e.data(), block, &sd, work.y.data(), work.h.data());
    }

    // The regressors' term in the log-variance at their row.
    template <class R>
    static R regressors_term(const Model &model, const R *params, int row)
    {
        R v(0.0);
        for (int k = 0; k < model.kv; ++k)
            v += params[model.i_xv() + k] * model.xv[row + static_cast<std::ptrdiff_t>(k) * model.T];
        return v;
    }

    static void step(const Model &model, const double *params, Work<double> &work, int t, int row)
    {
        const double *block = params + model.i_omega();
        if (model.kv == 0) {
            kern::logvar_steps<false>(step_at(model, t), work.e.data(), block, static_cast<const double *>(nullptr),
                                      work.h.data());
            return;
        }
        work.y[t] = regressors_term(model, params, row);
        kern::logvar_steps<true>(step_at(model, t), work.e.data(), block, work.y.data(), work.h.data());
    }

    // With one beta, at most one alpha and one gamma and no regressors:
    // log h(k) = omega (1 + ... + beta^(k-2)) + sum_i beta^i (alpha z + gamma
    // |z|) + beta^(k-1) log h(1), the news independent of each other, so
    // E h(k) = exp(omega (1 - beta^(k-1)) / (1 - beta)) h(1)^(beta^(k-1))
    // prod_i M(beta^i alpha, beta^i gamma), M(a, b) = E exp(a z + b |z|)
    // the distribution's (infinite for the t's).
    static bool expected_variance(const Model &model, const double *params, const Work<double> &work, int s, int H,
                                  double *v)
    {
        if (model.kv > 0 || model.P > 1 || model.O > 1 || model.Q != 1)
            return false;
        const double omega = params[model.i_omega()], beta = params[model.i_beta()];
        const double alpha = model.P ? params[model.i_alpha()] : 0.0, gamma = model.O ? params[model.i_gamma()] : 0.0;
        const double *shape = params + model.i_shape();
        const double log_h1 = crm::log(work.h[s]);
        double c = 1.0, constant = 0.0, log_mgf = 0.0;  // c = beta^(k-1)
        v[0] = work.h[s];
        for (int k = 1; k < H; ++k) {
            log_mgf += crm::log(news_mgf(model.dist, shape, c * alpha, c * gamma));
            constant += c * omega;
            c *= beta;
            v[k] = crm::exp(constant + c * log_h1 + log_mgf);
        }
        return true;
    }

    // The log-variance is positive whatever the coefficients; the sum of
    // the betas stays below 1 for a stationary model.
    static void limits(const Model &model, double, Limits &limits)
    {
        limits.bound(model.i_omega(), -50.0, 50.0);
        for (int i = model.i_alpha(); i < model.i_beta(); ++i)
            limits.bound(i, -5.0, 5.0);
        for (int j = 0; j < model.Q; ++j)
            limits.bound(model.i_beta() + j, -1.0, 1.0);
        for (int k = 0; k < model.kv; ++k)
            limits.bound(model.i_xv() + k, -50.0, 50.0);
        persistence(model, limits);
    }

    // No sign effect, news on |z|, and the constant that gives the sample
    // variance as the long-run one for normal z (E|z| = sqrt(2 / pi)).
    static void start(const Model &model, double var, double persistence, double news, double *params)
    {
        for (int i = 0; i < model.P; ++i)
            params[model.i_alpha() + i] = 0.0;
        for (int i = 0; i < model.O; ++i)
            params[model.i_gamma() + i] = news / model.O;
        for (int j = 0; j < model.Q; ++j)
            params[model.i_beta() + j] = persistence / model.Q;
        params[model.i_omega()] =
            (model.Q > 0 ? 1.0 - persistence : 1.0) * crm::log(var) - (model.O > 0 ? news : 0.0) * 0.7978845608028654;
    }

    // The log-variance shifts by 2 log c, so omega by 2 log c (1 - sum(beta));
    // the news terms (on z) and the regressors' coefficients are free of
    // the data's units.
    static void to_units(const Model &model, double c, std::vector<double> &params, Eigen::MatrixXd &J)
    {
        const int io = model.i_omega();
        const double L = 2.0 * crm::log(c);
        double persistence = 0.0;
        for (int j = 0; j < model.Q; ++j) {
            persistence += params[model.i_beta() + j];
            J(io, model.i_beta() + j) = -L;
        }
        params[io] += L * (1.0 - persistence);
    }

    // The log-variance's persistence: the sum of the betas.
    static bool weights_vary(const Model &) { return false; }
    template <class R>
    static void news_weights(const Model &, const R *, R &alpha_w, R &gamma_w)
    {
        alpha_w = R(0.0);
        gamma_w = R(0.0);
    }

    // |z| is kinked at z = 0.
    static bool kinked_in_mu(const Model &, const double *) { return true; }
};

}  // namespace eng::variance

#endif
