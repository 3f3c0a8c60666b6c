// What every variance model's home says, with the defaults the homes keep
// where they have nothing to add, and the pieces several homes share.
//
// A home says, as static members:
//   own(model)             its own parameters in the vector (0 to 2)
//   lags(model)            the lags its recursion reads where more than
//                          its orders say (0: its orders')
//   mean_in_kernel         whether its kernel filters the mean's residuals
//   two_series(model)      whether its kernel reads two prepared series
//   refusal(model)         why it cannot take these orders (nullptr: it can)
//   variance_regressors    whether it takes regressors in the variance
//   presamples             how many presample values it uses
//   filter(model, params, backcast, work)
//                          the variances work.h[m ..] from the residuals
//                          work.e[m ..], through its kernel
//   limits(model, var, limits)
//                          bounds and constraints of its block, var the
//                          variance of the data
//   start(model, var, persistence, news, params)
//                          its block at a persistence and a share of news
//   to_units(model, c, params, J)
//                          its block for data scaled by c, with the
//                          change's Jacobian
//   news_weights(model, params, alpha_w, gamma_w)
//                          the weights of the alphas and the gammas in the
//                          persistence sum w_alpha alpha + sum w_gamma gamma
//                          + sum beta (moments of the errors; a template on
//                          the number type)
//   weights_vary(model)    whether those weights move with the parameters
//   persistence_of(model, params, sum)
//                          its persistence, where it is not the weighted
//                          sum of the alphas, gammas and betas (sum)
//   unconditional(model, params, persistence)
//                          the unconditional variance (NaN: none in
//                          closed form)
//   kinked_in_mu, kinks_searched, cusped, restart
//                          where its likelihood is kinked in mu, and the
//                          climbs it needs beyond the first
// and, for a simulation that steps its recursion one observation at a
// time through the same kernel (so that filtering the simulated residuals
// gives the simulated variances to the bit):
//   derive(model, params, work)
//                          what its steps read that it works out from the
//                          parameters, once before the paths (into
//                          work.derived)
//   step(model, params, work, t, row)
//                          the variance work.h[t] from the entries before
//                          t (row: the regressors' row of step t)
//   in_mean(model, params, work, t)
//                          what the variance model adds to the mean at t
//                          beyond the mean model's own terms
//   take(model, params, work, t)
//                          the series its kernel reads, from the residual
//                          work.e[t] after the draw at t
//   take_start(model, params, work, t)
//                          the same for a starting state: work.e[t] and
//                          work.h[t] given
// and, for forecasts:
//   expected_variance(model, params, work, s, H, v)
//                          E h at steps s .. s + H - 1 into v, from the
//                          state before s and the known h[s] (work
//                          derived as for the steps); false where
//                          it has no closed form (v then untouched), +Inf
//                          where E h does not exist
#ifndef VOLK_ENGINE_VARIANCE_BASE_H
#define VOLK_ENGINE_VARIANCE_BASE_H

#include <Eigen/Dense>
#include <cstddef>
#include <limits>
#include <vector>

#include "../distribution/all.h"
#include "../dual.h"
#include "../layout.h"
#include "../limits.h"
#include "../presample.h"
#include "../work.h"
#include "kernel.h"

namespace eng::variance {

struct Base {
    static int own(const Model &) { return 0; }
    static int lags(const Model &) { return 0; }
    static double persistence_of(const Model &, const double *, double sum) { return sum; }
    static constexpr bool mean_in_kernel = false;
    static bool two_series(const Model &) { return true; }
    static const char *refusal(const Model &) { return nullptr; }
    static constexpr bool variance_regressors = false;  // takes regressors in the variance
    static constexpr int presamples = 2;                // the presample values it uses: news, variance
    static constexpr int equalities = 0;                // the equalities its limits keep (Limits::equal)
    // Whether the news terms' weights in the persistence move with the
    // shapes or the power (then the constraint is curved).
    static bool weights_vary(const Model &) { return true; }
    static double unconditional(const Model &, const double *, double)
    {
        return std::numeric_limits<double>::quiet_NaN();
    }
    // Whether the likelihood has a kink at mu = y(t) for every observation
    // (asked with a constant mean only).
    static bool kinked_in_mu(const Model &, const double *) { return false; }
    // How many kinks on each side of mu the search of the pieces takes.
    static std::size_t kinks_searched(const Model &, const double *) { return 16; }
    // Whether the kinks are cusps (infinite slopes on both sides).
    static bool cusped(const Model &, const double *) { return false; }
    // Another point to climb from after climb `round` ended at best
    // (lower: the parameters' lower bounds); false: none.
    static bool restart(const Model &, int, const std::vector<double> &, const std::vector<double> &,
                        std::vector<double> &)
    {
        return false;
    }
    // A simulation's defaults: nothing worked out beforehand, and the
    // kernel reads the residuals themselves.
    static void derive(const Model &, const double *, Work<double> &) {}
    static double in_mean(const Model &, const double *, const Work<double> &, int) { return 0.0; }
    static void take(const Model &, const double *, Work<double> &, int) {}
    static void take_start(const Model &, const double *, Work<double> &, int) {}
    static bool expected_variance(const Model &, const double *, const Work<double> &, int, int, double *)
    {
        return false;
    }
};

// One step, t, of a filter over the entries before it.
inline kern::Filter step_at(const Model &model, int t) { return kern::Filter(model.P, model.O, model.Q, t, t + 1); }

// The persistence constraint, when asked for: sum w_alpha alpha
// + sum w_gamma gamma + sum beta below 1, the news terms' weights from the
// home's news_weights at each point.
inline void persistence(const Model &model, Limits &limits)
{
    if (!model.stationary)
        return;
    Linear c{std::vector<double>(model.n(), 0.0), 1.0 - 1e-8};
    for (int j = 0; j < model.Q; ++j)
        c.c[model.i_beta() + j] = 1.0;
    limits.persistence = static_cast<int>(limits.linear.size());
    limits.linear.push_back(c);
}

// The models whose recursion stays positive by its coefficients' signs
// (all but EGARCH): alpha and beta in [0, 1], gamma in [-1, 1] where its
// lag has an alpha (alpha + gamma >= 0 keeps negative days' news
// positive) and [0, 1] where not; omega within its given bounds.
inline void positive_limits(const Model &model, double omega_lo, double omega_hi, Limits &limits)
{
    limits.bound(model.i_omega(), omega_lo, omega_hi);
    for (int i = 0; i < model.P; ++i)
        limits.bound(model.i_alpha() + i, 0.0, 1.0);
    for (int i = 0; i < model.O; ++i)
        limits.bound(model.i_gamma() + i, i < model.P ? -1.0 : 0.0, 1.0);
    for (int j = 0; j < model.Q; ++j)
        limits.bound(model.i_beta() + j, 0.0, 1.0);
    for (int i = 0; i < model.O && i < model.P; ++i) {
        Linear l{std::vector<double>(model.n(), 0.0), 0.0};
        l.c[model.i_alpha() + i] = -1.0;
        l.c[model.i_gamma() + i] = -1.0;
        limits.linear.push_back(l);
    }
    persistence(model, limits);
}

// Their starting block but omega: the news shared among the alphas (half
// of it with gamma terms) and the gammas, so that alpha + gamma / 2 is the
// news on average, and the rest of the persistence among the betas.
// Returns the share of the unconditional level left to omega.
inline double positive_start(const Model &model, double persistence, double news, double *params)
{
    const double a = model.O > 0 ? 0.5 * news : news;
    for (int i = 0; i < model.P; ++i)
        params[model.i_alpha() + i] = a / model.P;
    for (int i = 0; i < model.O; ++i)
        params[model.i_gamma() + i] = news / model.O;
    const double used = model.P > 0 || model.O > 0 ? news : 0.0;
    for (int j = 0; j < model.Q; ++j)
        params[model.i_beta() + j] = (persistence - used) / model.Q;
    return model.Q > 0 ? 1.0 - persistence : 1.0 - used;
}

// omega / (1 - persistence) for the models of the variance itself, where
// the persistence is below 1.
inline double variance_level(const Model &model, const double *params, double persistence)
{
    return persistence < 1.0 ? params[model.i_omega()] / (1.0 - persistence) : std::numeric_limits<double>::infinity();
}

// E[h] = E[sd^2] of sd(t) = omega + a(t-1) sd(t-1), a = alpha |z| + gamma
// |z| 1(z < 0) + beta (the threshold model of the standard deviation, of
// orders 1, 1, 1): E sd = omega / (1 - E a), E sd^2 = (omega^2 + 2 omega
// E a E sd) / (1 - E a^2), the moments of a from the errors'.  Infinite
// where E a^2 >= 1; NaN for other orders.
// E a and E a^2 of that recursion's a.
struct SdMoments {
    double omega, ea, ea2;
    SdMoments(const Model &model, const double *params) : omega(params[model.i_omega()])
    {
        const double *shape = params + model.i_shape();
        const double alpha = params[model.i_alpha()], gamma = params[model.i_gamma()], beta = params[model.i_beta()];
        const double m1 = abs_moment(model.dist, shape, 1.0), n1 = neg_abs_moment(model.dist, shape, 1.0),
                     n2 = neg_square_moment(model.dist, shape);
        ea = alpha * m1 + gamma * n1 + beta;
        ea2 = alpha * alpha + (2.0 * alpha * gamma + gamma * gamma) * n2 + 2.0 * beta * (alpha * m1 + gamma * n1) +
              beta * beta;
    }
};
inline bool sd_orders(const Model &model) { return model.P == 1 && model.O == 1 && model.Q == 1; }

inline double sd_recursion_variance(const Model &model, const double *params)
{
    if (!sd_orders(model))
        return std::numeric_limits<double>::quiet_NaN();
    const SdMoments m(model, params);
    if (!(m.ea < 1.0 && m.ea2 < 1.0))
        return std::numeric_limits<double>::infinity();
    const double esd = m.omega / (1.0 - m.ea);
    return (m.omega * m.omega + 2.0 * m.omega * m.ea * esd) / (1.0 - m.ea2);
}

// Its forecasts, E sd^2 at steps s .. s + H - 1 from the known sd(s):
// E sd(k) = omega + E a E sd(k-1), E sd^2(k) = omega^2 + 2 omega E a
// E sd(k-1) + E a^2 E sd^2(k-1).  False for other orders.
inline bool sd_recursion_forecast(const Model &model, const double *params, const Work<double> &work, int s, int H,
                                  double *v)
{
    if (!sd_orders(model))
        return false;
    const SdMoments m(model, params);
    double sd = std::sqrt(work.h[s]), sd2 = work.h[s];
    v[0] = sd2;
    for (int k = 1; k < H; ++k) {
        sd2 = m.omega * m.omega + 2.0 * m.omega * m.ea * sd + m.ea2 * sd2;
        sd = m.omega + m.ea * sd;
        v[k] = sd2;
    }
    return true;
}

// The forecasts of the linear recursion h = omega + sum alpha(i) news(t-i)
// + sum gamma(i) e^2 1(e < 0) + sum beta(j) h, any orders: E news = w E h
// and E[e^2; e < 0] = n2 E h ahead; before s, the news that happened,
// news(lag) (by default e^2, with w = 1).
template <class News>
void linear_forecast(const Model &model, const double *params, double n2, double w, News news,
                     const Work<double> &work, int s, int H, double *v)
{
    const double *omega = params + model.i_omega(), *alpha = omega + 1, *gamma = alpha + model.P,
                 *beta = gamma + model.O;
    auto h = [&](int t) { return t < s ? work.h[t] : v[t - s]; };
    v[0] = work.h[s];
    for (int k = 1; k < H; ++k) {
        const int t = s + k;
        double sum = omega[0];
        for (int i = 0; i < model.P; ++i)
            sum += alpha[i] * (t - 1 - i >= s ? w * h(t - 1 - i) : news(t - 1 - i));
        for (int i = 0; i < model.O; ++i) {
            const int lag = t - 1 - i;
            sum += gamma[i] * (lag >= s ? n2 * h(lag) : work.e[lag] < 0.0 ? kern::sq(work.e[lag]) : 0.0);
        }
        for (int j = 0; j < model.Q; ++j)
            sum += beta[j] * h(t - 1 - j);
        v[k] = sum;
    }
}
inline void linear_forecast(const Model &model, const double *params, double n2, const Work<double> &work, int s, int H,
                            double *v)
{
    linear_forecast(model, params, n2, 1.0, [&](int lag) { return kern::sq(work.e[lag]); }, work, s, H, v);
}

// Parameter i scaled by f, on the diagonal of the change's Jacobian.
inline void scale(std::vector<double> &params, Eigen::MatrixXd &J, int i, double f)
{
    params[i] *= f;
    J(i, i) = f;
}

}  // namespace eng::variance

#endif
