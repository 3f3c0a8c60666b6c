// Random calls of volpaths, inside its limits: every model,
// distribution and mean, with and without regressors, from a level or a
// given state, the shocks drawn, given or resampled.  Every target draws
// the same bits.
#include "calls.h"
#include "random_model.h"

namespace th {

Generator volpaths_calls()
{
    return {"volpaths",
            [](Rng &g) -> RandomCall {
                RandomModel r = random_model(g);
                const EngineSetup &s = r.setup;
                const int T = g.integer(1, 60), N = g.integer(1, 4), burn = g.integer(0, 20);
                const int source = g.integer(0, 2);
                const int rows = burn + T;
                // Regressors: their coefficients after mu, and after the betas.
                const int km = g.integer(0, 1), kv = s.variance == eng::Egarch ? g.integer(0, 1) : 0;
                const int before_xm = s.mean ? 1 : 0;
                if (km)
                    r.theta.insert(r.theta.begin() + before_xm, g.uniform(-0.2, 0.2));
                if (kv)
                    r.theta.insert(r.theta.begin() + before_xm + km + s.AR + s.MA + 1 + s.P + s.O + s.Q,
                                   g.uniform(-0.2, 0.2));
                Array start = scalar(g.uniform(0.5, 2.0));
                if (g.integer(0, 1)) {
                    // A few rows, or as many as a long memory reads (FIGARCH's).
                    const int k = std::max(g.integer(2, 4), reference(s.variance).memory);
                    Vec state = g.vec(2 * k, -1.0, 1.0);
                    const Vec h = g.vec(k, 0.5, 2.0);
                    state.insert(state.end(), h.begin(), h.end());
                    start = make(k, 3, state);
                }
                const Vec shocks =
                    source == 1 ? g.vec(static_cast<size_t>(rows) * N, -2.0, 2.0) : g.vec(g.integer(1, 30), -2.0, 2.0);
                const Vec control = {static_cast<double>(T), static_cast<double>(N), static_cast<double>(burn),
                                     static_cast<double>(g.integer(0, 1 << 30)), static_cast<double>(source)};
                return {g.integer(1, 5),
                        args(make(1, eng::setup::count, s.vec()), column(r.theta), make(1, 5, control),
                             std::move(start), column(shocks), km ? make(rows, 1, g.vec(rows, -1.0, 1.0)) : empty(),
                             kv ? make(rows, 1, g.vec(rows, -1.0, 1.0)) : empty())};
            },
            // The work is the steps the control vector asks for, (burn + T) N.
            [](const Args &in) {
                if (in.a.size() < 3)
                    return false;
                const mxArray *control = in.a[2].get();
                if (!mxIsDouble(control) || mxIsComplex(control) || mxGetM(control) * mxGetN(control) != 5)
                    return false;
                const double *c = mxGetPr(control);
                return !((c[0] + c[2]) * c[1] <= 1e5);
            }};
}

}  // namespace th
