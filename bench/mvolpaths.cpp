/*
 * Times the simulation of one path of four series, under constant and then dynamic correlation.
 * The setup s fixes the model, and the parameters, the option vector and the optional starting
 * matrices of the call are all derived from it. The floor runs four linear steps per time step on
 * one chain.
 */
#include <string>

#include "bench.h"
#include "mv_setup.h"

namespace bench {

// A path of four series (constant correlation; dynamic with spillovers)
// per step, against the floor of the four variances' linear steps.
void mvolpaths_bench()
{
    for (const bool dynamic : {false, true}) {
        th::MvSetup s;
        s.spillover = dynamic;
        s.correlation = dynamic ? mv::Dynamic : mv::Constant;
        const int K = 4;
        const std::string orders = dynamic ? "K=4 dcc spillover" : "K=4 ccc";
        family(
            "mvolpaths", orders,
            [s, K](int T) {
                // The midpoint of the bounds it is offered, so repeated calls propose the same
                // values: 0 and 0.2 give 0.1.
                const th::Vec theta =
                    th::plausible(s.model(K, T), [](double lo, double hi) { return 0.5 * (lo + hi); });
                th::Vec I(K * K, 0.0);
                // Ones on the diagonal, at 0, 5, 10 and 15 for K = 4.
                for (int k = 0; k < K; ++k)
                    I[k * K + k] = 1.0;
                const bool dyn = s.correlation == mv::Dynamic;
                return Call{"mvolpaths", 1,
                            args(make(1, mv::setup::count, s.vec()), column(theta), make(1, 3, {double(T), 1, 1}),
                                 make(1, 2 * K, th::Vec(2 * K, 1.0)), dyn ? make(1, K, th::Vec(K, 0.0)) : th::empty(),
                                 dyn ? make(K, K, I) : th::empty(), dyn ? make(K, K, I) : th::empty())};
            },
            "beside the variances' steps: K normal draws (the polar method's logs and roots), the correlation's "
            "factor and K roots per step",
            dynamic ? 40.0 : 25.0);
        const double *e = floor_e().data();
        add_floor("floor/mvolpaths/" + orders + "/T=1e6", kBig, [e](int t, double h) {
            double s = h;
            // Four draws on e per step, wrapping at its end: t = 250000 starts again at e[0].
            for (int k = 0; k < 4; ++k)
                s = e[(4 * t + k) % kBig] + 0.85 * s;
            return s;
        });
    }
}

}  // namespace bench
