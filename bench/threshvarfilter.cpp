/*
 * Times the threshvarfilter module at orders 1 and 2, each beside a floor that runs linear_step
 * over kBig steps.
 */
#include "bench.h"

namespace bench {

void threshvarfilter_bench()
{
    for (int q : {1, 2}) {
        const std::string o = std::to_string(q);
        family(
            "threshvarfilter", "p=o=q=" + o,
            [q](int T) {
                // One constant and three groups of q coefficients, 1 + 3q in all: 4 for q = 1 and
                // 7 for q = 2.
                Vec th = q == 1 ? Vec{0.05, 0.1, 0.05, 0.8} : Vec{0.05, 0.05, 0.05, 0.02, 0.02, 0.5, 0.3};
                return Call{"threshvarfilter", 1,
                            args(column(data(T, 2, 0, 4)), column(data(T, 3, 0, 2)), column(th), scalar(0.5), scalar(q),
                                 scalar(q), scalar(q), scalar(q), scalar(T))};
            },
            "the loads of two series per step");
        const double *e = floor_e().data();
        add_floor("floor/threshvarfilter/p=o=q=" + o + "/T=1e6", kBig,
                  [e, q](int t, double h) { return linear_step(e, q, t, h); });
    }
}

}  // namespace bench
