// A random model of the estimation engine and parameters inside its
// space, for the random calls of the engine and of the simulation.
#ifndef VOLK_TEST_RANDOM_MODEL_H
#define VOLK_TEST_RANDOM_MODEL_H

#include "calls.h"
#include "engine_setup.h"
#include "reference.h"

namespace th {

struct RandomModel {
    EngineSetup setup;
    Vec theta;
};

// Every model, distribution and mean, orders up to 2; mean regressors
// none (their coefficients are the caller's).
inline RandomModel random_model(Rng &g)
{
    RandomModel r;
    EngineSetup &s = r.setup;
    s.variance =
        static_cast<eng::Variance>(g.integer(eng::kVarianceCodes[0].code, std::end(eng::kVarianceCodes)[-1].code));
    s.dist = static_cast<eng::Distribution>(
        g.integer(eng::kDistributionCodes[0].code, std::end(eng::kDistributionCodes)[-1].code));
    const bool garchm = s.variance == eng::Garchm, asymmetric = eng::kVarianceCodes[s.variance - 1].asymmetric;
    s.mean = static_cast<eng::Mean>(garchm ? g.integer(eng::Zero, eng::Constant) : g.integer(eng::Zero, eng::Arma));
    s.AR = s.mean == eng::Arma ? g.integer(0, 2) : 0;
    s.MA = s.mean == eng::Arma || garchm ? g.integer(0, 2) : 0;
    s.P = g.integer(0, 2);
    s.O = asymmetric ? g.integer(0, 2) : 0;
    s.Q = g.integer(0, 2);
    Vec &theta = r.theta;
    if (s.mean)
        theta.push_back(g.uniform(-0.1, 0.1));
    for (int i = 0; i < s.AR + s.MA; ++i)
        theta.push_back(g.uniform(-0.4, 0.4));
    if (s.variance == eng::Cgarch) {  // orders 1, 1; alpha + beta <= rho - 0.01 and phi <= beta
        s.P = s.Q = 1;
        const double alpha = g.uniform(0.0, 0.1), beta = g.uniform(0.0, 0.6);
        theta.insert(theta.end(), {g.uniform(0.005, 0.05), alpha, beta, g.uniform(alpha + beta + 0.01, 0.99),
                                   g.uniform(0.0, beta)});
    } else if (s.variance == eng::Figarch) {  // orders 1, 1; beta - d <= phi <= (1 - d) / 2: every weight >= 0
        s.P = s.Q = 1;
        const double d = g.uniform(0.1, 0.7), beta = g.uniform(0.0, 0.45 * (1.0 + d));
        theta.insert(theta.end(), {g.uniform(0.005, 0.1), g.uniform(std::max(0.0, beta - d), 0.5 * (1.0 - d)), beta, d});
    } else if (s.variance == eng::Igarch) {  // orders from 1; the alphas and betas sum to 1
        s.P = std::max(s.P, 1);
        s.Q = std::max(s.Q, 1);
        theta.push_back(g.uniform(0.005, 0.1));
        double news = 0.0;
        for (int i = 0; i < s.P; ++i) {
            theta.push_back(g.uniform(0.02, 0.2) / s.P);
            news += theta.back();
        }
        for (int j = 0; j < s.Q; ++j)
            theta.push_back((1.0 - news) / s.Q);
    } else {
        theta.push_back(g.uniform(0.05, 0.3));
        for (int i = 0; i < s.P; ++i)
            theta.push_back(g.uniform(0.0, 0.3 / (s.P + 1)));
        for (int i = 0; i < s.O; ++i)
            theta.push_back(g.uniform(0.0, 0.2 / (s.O + 1)));
        for (int j = 0; j < s.Q; ++j)
            theta.push_back(g.uniform(0.0, 0.5 / (s.Q + 1)));
        // APARCH's own parameter, its power, is fixed in the setup or
        // estimated; every other model's is in theta.
        const auto [own_lo, own_hi] = reference(s.variance).own_drawn;
        const bool aparch = s.variance == eng::Aparch;
        s.delta = aparch && g.integer(0, 1) ? g.uniform(own_lo, own_hi) : 0.0;
        if (eng::kVarianceCodes[s.variance - 1].own[0] != 0 && s.delta == 0.0)
            theta.push_back(g.uniform(own_lo, own_hi));
    }
    for (const auto &[lo, hi] : reference(s.dist).drawn)
        theta.push_back(g.uniform(lo, hi));
    return r;
}

}  // namespace th

#endif
