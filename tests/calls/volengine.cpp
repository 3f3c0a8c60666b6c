// Random calls of volengine, inside its limits: every model, distribution
// and mean on short series, evaluated at given parameters or, one call in
// four, fitted from them with at most 30 evaluations; one call in six a
// batch of two or three such series (NaN above the shorter ones) on one to
// three threads.  Every target computes the same bits, the optimiser's
// path included.
#include <cmath>

#include "calls.h"
#include "random_model.h"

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
    return {
        "volengine",
        [](Rng &g) -> RandomCall {
            RandomModel r = random_model(g);
            EngineSetup &setup = r.setup;
            const int T = g.integer(30, 80);
            Vec pre;
            // As many presample values as the model uses, at most two (EGARCH, GARCH-M and
            // FIGARCH one).
            const int presamples = g.integer(0, std::min(2, eng::kVarianceCodes[setup.variance - 1].presamples));
            for (int i = 0; i < presamples; ++i)
                pre.push_back(g.uniform(0.5, 2.0));
            setup.maxeval = 30;
            setup.optimise = g.integer(0, 3) == 0;
            setup.stationary = g.integer(0, 1) != 0;
            if (g.integer(0, 5) != 0)
                return {g.integer(1, 6),
                        args(column(returns(g, T)), make(1, eng::setup::count, setup.vec()), column(r.theta),
                             column(pre))};
            const int N = g.integer(2, 3);
            Vec Y;
            for (int k = 0; k < N; ++k) {
                const int above = g.integer(0, 1) ? g.integer(1, T / 2) : 0;
                const Vec y = returns(g, T - above);
                Y.insert(Y.end(), above, NAN);
                Y.insert(Y.end(), y.begin(), y.end());
            }
            return {g.integer(1, 6), args(make(T, N, Y), make(1, eng::setup::count, setup.vec()), column(r.theta),
                                          column(pre), column({}), column({}), column({}), scalar(g.integer(1, 3)))};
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
