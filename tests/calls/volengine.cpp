// Random calls of volengine, inside its limits: every model, distribution
// and mean on short series, evaluated at given parameters or, one call in
// four, fitted from them with at most 30 evaluations.  Every target computes
// the same bits, the optimiser's path included.
#include <cmath>

#include "calls.h"
#include "engine_setup.h"

namespace th {

namespace {

// A series of T returns with volatility clusters, from the generator.
Vec returns(Rng &g, int T)
{
    Vec y(T);
    double h = 1.0;
    for (double &x : y) {
        const double z = g.uniform(-1.7, 1.7);
        x = 0.05 + std::sqrt(h) * z;
        h = 0.1 + 0.1 * (x * x) + 0.8 * h;
    }
    return y;
}

}  // namespace

Generator volengine_calls()
{
    return {"volengine", [](Rng &g) -> RandomCall {
        const auto variance = static_cast<eng::Variance>(g.integer(eng::Garch, eng::Garchm));
        const auto dist = static_cast<eng::Distribution>(g.integer(eng::Normal, eng::SkewT));
        const auto mean = static_cast<eng::Mean>(variance == eng::Garchm ? g.integer(eng::Zero, eng::Constant)
                                                                          : g.integer(eng::Zero, eng::Arma));
        const bool garchm = variance == eng::Garchm, asymmetric = eng::kVarianceCodes[variance - 1].asymmetric;
        const int AR = mean == eng::Arma ? g.integer(0, 2) : 0, MA = mean == eng::Arma || garchm ? g.integer(0, 2) : 0;
        const int P = g.integer(0, 2), O = asymmetric ? g.integer(0, 2) : 0, Q = g.integer(0, 2);
        const int T = g.integer(30, 80);
        Vec theta;
        if (mean)
            theta.push_back(g.uniform(-0.1, 0.1));
        for (int i = 0; i < AR + MA; ++i)
            theta.push_back(g.uniform(-0.4, 0.4));
        theta.push_back(g.uniform(0.05, 0.3));
        for (int i = 0; i < P; ++i)
            theta.push_back(g.uniform(0.0, 0.3 / (P + 1)));
        for (int i = 0; i < O; ++i)
            theta.push_back(g.uniform(0.0, 0.2 / (O + 1)));
        for (int j = 0; j < Q; ++j)
            theta.push_back(g.uniform(0.0, 0.5 / (Q + 1)));
        const bool aparch = variance == eng::Aparch;
        const double delta = aparch && g.integer(0, 1) ? g.uniform(0.8, 2.5) : 0.0;
        if (aparch && delta == 0.0)
            theta.push_back(g.uniform(0.8, 2.5));
        if (garchm)
            theta.push_back(g.uniform(-0.3, 0.3));
        if (dist == eng::StudentT || dist == eng::SkewT)
            theta.push_back(g.uniform(3.0, 20.0));
        if (dist == eng::Ged)
            theta.push_back(g.uniform(0.8, 2.5));
        if (dist == eng::SkewT)
            theta.push_back(g.uniform(-0.5, 0.5));
        Vec pre;
        // EGARCH and GARCH-M use one presample value (the variance), the others two.
        const int presamples = g.integer(0, variance == eng::Egarch || garchm ? 1 : 2);
        for (int i = 0; i < presamples; ++i)
            pre.push_back(g.uniform(0.5, 2.0));
        const double optimise = g.integer(0, 3) == 0 ? 1.0 : 0.0;
        return {g.integer(1, 6), args(column(returns(g, T)),
                                      make(1, eng::setup::count,
                                           EngineSetup{variance, dist, mean, P, O, Q, 30, optimise != 0.0,
                                                       g.integer(0, 1) != 0, delta, AR, MA}
                                               .vec()),
                                      column(theta), column(pre))};
    },
    // The work grows with the series, the orders and the evaluations allowed.
    [](const Args &in) {
        if (in.a.size() < 2 || mxGetM(in.a[0].get()) * mxGetN(in.a[0].get()) > 300)
            return true;
        const mxArray *setup = in.a[1].get();
        if (!mxIsDouble(setup) || mxIsComplex(setup) || mxGetM(setup) * mxGetN(setup) != eng::setup::count)
            return false;
        const double *s = mxGetPr(setup);
        namespace at = eng::setup;
        return !(s[at::maxeval] <= 50) || !(s[at::P] + s[at::O] + s[at::Q] <= 6);
    }};
}

}  // namespace th
