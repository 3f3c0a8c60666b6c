#include <string>

#include "bench.h"
#include "mv_setup.h"

namespace bench {

// The likelihood of a model of four series (constant correlation, and
// dynamic with spillovers) at given parameters: one evaluation, against
// the floor of the crossvarfilter step it runs on.
void mvolengine_bench()
{
    for (const bool dynamic : {false, true}) {
        th::MvSetup s;
        s.spillover = dynamic;
        s.correlation = dynamic ? mv::Dynamic : mv::Constant;
        const int K = 4;
        family(
            "mvolengine", dynamic ? "K=4 dcc spillover" : "K=4 ccc",
            [s, K](int T) {
                unsigned state = 7;
                const th::Vec theta = th::plausible(s.model(K, T), [&state](double lo, double hi) {
                    state = state * 1103515245u + 12345u;
                    return lo + (hi - lo) * ((state >> 8) & 0xffffff) / 16777216.0;
                });
                th::Vec Y(static_cast<size_t>(T) * K);
                const double *e = floor_e().data();
                for (size_t i = 0; i < Y.size(); ++i)
                    Y[i] = e[i % kBig];
                // Every parameter held: the likelihood's value alone.
                return Call{"mvolengine", 2,
                            args(make(T, K, Y), make(1, mv::setup::count, s.vec()), column(theta),
                                 column(th::Vec(theta.size(), 0.0)), column({}))};
            },
            "at T = 1e6 the call's working arrays (data terms, variances, standardised residuals: about 100 MB) are "
            "fresh memory, first touched in the call; at T = 1e5 the ratio is about half its goal. Per observation "
            "beside the variances' steps: K logs, the whitening and the density's log; with the dynamic "
            "correlation, Q's K^2 update, its scaling and a Cholesky factor",
            dynamic ? 50.0 : 25.0);
        // The floor: the four variances' linear steps of one observation.
        const double *e = floor_e().data();
        add_floor(std::string("floor/mvolengine/") + (dynamic ? "K=4 dcc spillover" : "K=4 ccc") + "/T=1e6", kBig,
                  [e](int t, double h) {
                      double s = h;
                      for (int k = 0; k < 4; ++k)
                          s = e[(4 * t + k) % kBig] + 0.85 * s;
                      return s;
                  });
    }
}

}  // namespace bench
