/*
 * Registers the innovfilter family for one and two lags, each beside a floor that carries one
 * residual from step to step. For q = 2 the floor reuses r as the second lag, adding one more
 * term.
 */
#include "bench.h"

namespace bench {

void innovfilter_bench()
{
    for (int q : {1, 2}) {
        const std::string o = std::to_string(q);
        family(
            "innovfilter", "q=" + o,
            [q](int T) {
                Vec th = q == 1 ? Vec{0.4} : Vec{0.4, -0.2};
                return Call{"innovfilter", 2, args(column(data(T, 1)), column(th), scalar(q), scalar(T))};
            },
            "the sum of squares, a second chain");
        const double *e = floor_e().data();
        add_floor("floor/innovfilter/q=" + o + "/T=1e6", kBig, [e, q](int t, double r) {
            double s = e[t] - 0.4 * r;
            return q > 1 ? s - -0.2 * r : s;
        });
    }
}

}  // namespace bench
