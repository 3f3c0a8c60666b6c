// Random calls of mvolengine, inside its limits: every combination of
// lags, spillovers, correlation, distribution and mean, evaluated or fitted
// (with a few evaluations), some parameters held, with and without a
// presample and the Hessian, by the likelihood or the pairs' composite.
#include <algorithm>

#include "calls.h"
#include "mv_setup.h"

namespace th {

Generator mvolengine_calls()
{
    return {"mvolengine", [](Rng &g) -> RandomCall {
                MvSetup s = random_setup(g);
                s.optimise = g.integer(0, 1) == 1;
                s.maxeval = g.integer(1, 20);
                s.hessian = g.integer(0, 1) == 1;
                const int K = g.integer(1, 3);
                if (K < 2)
                    s.composite = mv::FullLikelihood;  // (pairs need two series)
                const mv::Model probe = s.model(K, 0);
                const int T = g.integer(probe.count() + s.P + 1, 60 + probe.count());
                const Vec theta = plausible(s.model(K, T), [&g](double lo, double hi) { return g.uniform(lo, hi); });
                Vec free;
                if (g.integer(0, 1))
                    for (size_t i = 0; i < theta.size(); ++i)
                        free.push_back(g.integer(0, 3) ? 1.0 : 0.0);
                // The composite likelihood climbs the correlation alone (its
                // variances held).
                if (s.composite != mv::FullLikelihood && s.optimise) {
                    free.assign(theta.size(), 1.0);
                    std::fill(free.begin(), free.begin() + probe.i_corr(), 0.0);
                }
                const Vec pre = g.integer(0, 1) ? vec(g, K, 0.5, 2.0) : Vec{};
                return {g.integer(1, 7), args(make(T, K, vec(g, T * K, -2.0, 2.0)), make(1, mv::setup::count, s.vec()),
                                              column(theta), column(free), column(pre))};
            }};
}

}  // namespace th
