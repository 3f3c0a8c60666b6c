// Random calls of volengine, inside its limits: every model, distribution
// and mean on short series, evaluated at given parameters or, one call in
// four, fitted from them with at most 30 evaluations.  Every target computes
// the same bits, the optimiser's path included.
#include <cmath>

#include "calls.h"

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
        const int variance = g.integer(1, 6), dist = g.integer(0, 3);
        const int mean = variance == 6 ? g.integer(0, 1) : g.integer(0, 2);
        const int AR = mean == 2 ? g.integer(0, 2) : 0, MA = mean == 2 || variance == 6 ? g.integer(0, 2) : 0;
        const int P = g.integer(0, 2), O = variance == 1 || variance == 6 ? 0 : g.integer(0, 2), Q = g.integer(0, 2);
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
        const double delta = variance == 5 && g.integer(0, 1) ? g.uniform(0.8, 2.5) : 0.0;
        if (variance == 5 && delta == 0.0)
            theta.push_back(g.uniform(0.8, 2.5));
        if (variance == 6)
            theta.push_back(g.uniform(-0.3, 0.3));
        if (dist == 1 || dist == 3)
            theta.push_back(g.uniform(3.0, 20.0));
        if (dist == 2)
            theta.push_back(g.uniform(0.8, 2.5));
        if (dist == 3)
            theta.push_back(g.uniform(-0.5, 0.5));
        Vec pre;
        const int presamples = g.integer(0, 2);
        for (int i = 0; i < presamples; ++i)
            pre.push_back(g.uniform(0.5, 2.0));
        const double optimise = g.integer(0, 3) == 0 ? 1.0 : 0.0;
        return {g.integer(1, 6), args(column(returns(g, T)),
                                      make(1, 12, {double(variance), double(dist), double(mean), double(P),
                                                   double(O), double(Q), 30.0, optimise,
                                                   double(g.integer(0, 1)), delta, double(AR), double(MA)}),
                                      column(theta), column(pre))};
    },
    // The work grows with the series, the orders and the evaluations allowed.
    [](const Args &in) {
        if (in.a.size() < 2 || mxGetM(in.a[0].get()) * mxGetN(in.a[0].get()) > 300)
            return true;
        const mxArray *setup = in.a[1].get();
        if (!mxIsDouble(setup) || mxIsComplex(setup) || mxGetM(setup) * mxGetN(setup) != 12)
            return false;
        const double *s = mxGetPr(setup);
        return !(s[6] <= 50) || !(s[3] + s[4] + s[5] <= 6);
    }};
}

}  // namespace th
