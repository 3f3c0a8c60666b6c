// IGARCH(P, Q): GARCH(P, Q) with its persistence held at 1,
//   h(t) = omega + sum alpha(i) e(t-i)^2 + sum beta(j) h(t-j),
//   sum alpha(i) + sum beta(j) = 1,
// an equality the fit keeps (the optimiser and the Newton steps move on
// its plane; the covariances are those on it).  The variance has no
// unconditional level: a step ahead E h grows by omega.
#ifndef VOLK_ENGINE_VARIANCE_IGARCH_H
#define VOLK_ENGINE_VARIANCE_IGARCH_H

#include <limits>
#include <vector>

#include "garch.h"

namespace eng::variance {

// GARCH's recursion, units, forecasts and simulation step.
struct Igarch : Garch {
    static constexpr int equalities = 1;  // the persistence's
    static const char *refusal(const Model &model)
    {
        return model.P < 1 || model.Q < 1 ? "The igarch model takes P >= 1 and Q >= 1." : nullptr;
    }

    // omega on the scale of the variance, the alphas and betas in [0, 1],
    // their sum 1.
    static void limits(const Model &model, double var, Limits &limits)
    {
        limits.bound(model.i_omega(), 1e-10 * var, 100.0 * var);
        Linear sum{std::vector<double>(model.n(), 0.0), 1.0};
        for (int i = 0; i < model.P; ++i) {
            limits.bound(model.i_alpha() + i, 0.0, 1.0);
            sum.c[model.i_alpha() + i] = 1.0;
        }
        for (int j = 0; j < model.Q; ++j) {
            limits.bound(model.i_beta() + j, 0.0, 1.0);
            sum.c[model.i_beta() + j] = 1.0;
        }
        limits.equal.push_back(sum);
    }
    // The news among the alphas, the rest of 1 among the betas; omega the
    // variance's share one less the persistence asked would leave it.
    static void start(const Model &model, double var, double persistence, double news, double *params)
    {
        positive_start(model, 1.0, news, params);
        params[model.i_omega()] = var * (1.0 - persistence);
    }
    static double unconditional(const Model &, const double *, double)
    {
        return std::numeric_limits<double>::infinity();
    }
};

}  // namespace eng::variance

#endif
