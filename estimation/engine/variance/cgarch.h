// The component GARCH(1, 1) model: a long-run level q(t) about which the
// variance moves,
//   h(t) = q(t) + alpha (e(t-1)^2 - q(t-1)) + beta (h(t-1) - q(t-1)),
//   q(t) = omega + rho q(t-1) + phi (e(t-1)^2 - h(t-1)),
// its own parameters rho (the long run's persistence) and phi.  With
// v = e^2 - h and d = h - q, q (1 - rho L) = omega + phi L v and
// d (1 - (alpha + beta) L) = alpha L v, so h is the GARCH(2, 2) recursion
//   h(t) = omega (1 - alpha - beta) + (alpha + phi) e(t-1)^2
//          - (alpha rho + (alpha + beta) phi) e(t-2)^2
//          + (rho + beta - phi) h(t-1) + ((alpha + beta) phi - beta rho) h(t-2),
// which it runs on the linear variance kernel (before the sample both
// lags' squared residuals and variances at the presample values).  Its
// characteristic roots are rho and alpha + beta: the parameters keep
// alpha + beta <= rho - 0.01, rho < 1 and phi <= beta (at alpha + beta =
// rho the factor 1 - rho L cancels: a GARCH(1, 1), whose rho is any), the
// persistence is rho, and the unconditional variance omega / (1 - rho).
#ifndef VOLK_ENGINE_VARIANCE_CGARCH_H
#define VOLK_ENGINE_VARIANCE_CGARCH_H

#include <vector>

#include "garch.h"

namespace eng::variance {

// GARCH's units, news weights (E z^2 = 1) and unconditional variance
// (omega over one less the persistence, here rho).
struct Cgarch : Garch {
    // How far apart the two roots stay: at alpha + beta = rho the long run
    // is not identified (the recursion is then GARCH(1, 1)).
    static constexpr double kApart = 0.01;

    static int own(const Model &) { return 2; }
    static int lags(const Model &) { return 2; }
    static const char *refusal(const Model &model)
    {
        return model.P != 1 || model.Q != 1 ? "The cgarch model takes P = 1 and Q = 1." : nullptr;
    }

    // The GARCH(2, 2) recursion's omega, two alphas and two betas.
    template <class R>
    static void reduced(const Model &model, const R *params, R *c)
    {
        const R omega = params[model.i_omega()], alpha = params[model.i_alpha()], beta = params[model.i_beta()];
        const R rho = params[model.i_own()], phi = params[model.i_own() + 1];
        c[0] = omega * (1.0 - alpha - beta);
        c[1] = alpha + phi;
        c[2] = -(alpha * rho + (alpha + beta) * phi);
        c[3] = rho + beta - phi;
        c[4] = (alpha + beta) * phi - beta * rho;
    }

    template <class R>
    static void filter(const Model &model, const R *params, const Backcast<R> &back, Work<R> &work)
    {
        R c[5];
        reduced(model, params, c);
        linear_filter(model, 2, 2, c, back, work);
    }

    static void step(const Model &model, const double *params, Work<double> &work, int t, int)
    {
        double c[5];
        reduced(model, params, c);
        linear_step(2, 2, c, work, t);
    }

    // E h ahead: the GARCH(2, 2) recursion's, E e^2 = E h beyond the origin.
    static bool expected_variance(const Model &model, const double *params, const Work<double> &work, int s, int H,
                                  double *v)
    {
        double c[5];
        reduced(model, params, c);
        linear_forecast_of(model, 2, 2, c, work, s, H, v);
        return true;
    }

    // omega on the scale of the variance; alpha, beta, phi in [0, 1], rho
    // below 1; alpha + beta <= rho - kApart and phi <= beta.
    static void limits(const Model &model, double var, Limits &limits)
    {
        limits.bound(model.i_omega(), 1e-10 * var, 100.0 * var);
        limits.bound(model.i_alpha(), 0.0, 1.0);
        limits.bound(model.i_beta(), 0.0, 1.0);
        limits.bound(model.i_own(), 0.0, model.stationary ? 1.0 - 1e-8 : 1.0);
        limits.bound(model.i_own() + 1, 0.0, 1.0);
        Linear transitory{std::vector<double>(model.n(), 0.0), -kApart};
        transitory.c[model.i_alpha()] = 1.0;
        transitory.c[model.i_beta()] = 1.0;
        transitory.c[model.i_own()] = -1.0;
        limits.linear.push_back(transitory);
        Linear positive{std::vector<double>(model.n(), 0.0), 0.0};
        positive.c[model.i_own() + 1] = 1.0;
        positive.c[model.i_beta()] = -1.0;
        limits.linear.push_back(positive);
    }
    // The long run at the persistence, the news in alpha, half the rest of
    // the persistence in beta, phi half the news (at most beta).
    static void start(const Model &model, double var, double persistence, double news, double *params)
    {
        const double rho = persistence, alpha = std::min(news, 0.5 * rho);
        const double beta = 0.5 * (rho - alpha);
        params[model.i_alpha()] = alpha;
        params[model.i_beta()] = beta;
        params[model.i_own()] = rho;
        params[model.i_own() + 1] = std::min(0.5 * news, beta);
        params[model.i_omega()] = var * (1.0 - rho);
    }
    static double persistence_of(const Model &model, const double *params, double) { return params[model.i_own()]; }
};

}  // namespace eng::variance

#endif
