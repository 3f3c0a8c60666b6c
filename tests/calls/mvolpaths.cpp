// Random calls of mvolpaths, inside its limits: every combination of the
// model's parts, from random states, a few short paths each.
#include "calls.h"
#include "mv_setup.h"

namespace th {

Generator mvolpaths_calls()
{
    return {"mvolpaths", [](Rng &g) -> RandomCall {
                MvSetup s = random_setup(g);
                const int K = g.integer(1, 3);
                const Vec theta = plausible(s.model(K, 0), [&g](double lo, double hi) { return g.uniform(lo, hi); });
                const Vec control = {double(g.integer(0, 30)), double(g.integer(1, 4)), double(g.integer(0, 1 << 30))};
                Array u = empty(), Q = empty(), Qbar = empty();
                if (s.correlation == mv::Dynamic) {
                    u = make(s.m, K, vec(g, s.m * K, -2.0, 2.0));
                    // Q's and the target: the identity with small symmetric entries off it.
                    auto near_identity = [&g, K]() {
                        Vec M(static_cast<size_t>(K) * K);
                        for (int i = 0; i < K; ++i)
                            for (int j = 0; j <= i; ++j)
                                M[i + j * K] = M[j + i * K] = i == j ? g.uniform(0.8, 1.2) : g.uniform(-0.3, 0.3);
                        return M;
                    };
                    Vec qs;
                    for (int j = 0; j < s.n; ++j) {
                        const Vec q = near_identity();
                        qs.insert(qs.end(), q.begin(), q.end());
                    }
                    Q = make(K, K * s.n, qs);
                    Vec target = near_identity();
                    if (s.asymmetric) {  // and the negative parts': about half of it
                        Vec negative = near_identity();
                        for (double &x : negative)
                            x *= 0.5;
                        target.insert(target.end(), negative.begin(), negative.end());
                    }
                    Qbar = make(K, K * (s.asymmetric ? 2 : 1), target);
                }
                return {g.integer(1, 3), args(make(1, mv::setup::count, s.vec()), column(theta), make(1, 3, control),
                                              make(s.P, 2 * K, vec(g, 2 * s.P * K, 0.2, 2.0)), std::move(u),
                                              std::move(Q), std::move(Qbar))};
            }};
}

}  // namespace th
