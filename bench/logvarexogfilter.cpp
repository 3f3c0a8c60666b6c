/*
 * Times one set of orders against a floor that keeps the division, exp and log on the chain and
 * reads the rest from arrays.
 */
#include <cmath>

#include "bench.h"
#include "crmath.h"

namespace bench {

// The lagged variance enters through a division, log and exp.
void logvarexogfilter_bench()
{
    family(
        "logvarexogfilter", "p=o=q=1",
        [](int T) {
            return Call{"logvarexogfilter", 1,
                        args(column(data(T, 1)), column({-0.05, -0.05, 0.1, 0.95}), scalar(0.7), scalar(1), scalar(1),
                             scalar(1), scalar(1), scalar(T), column(data(T, 4, -0.1, 0.1)))};
        },
        "the residual terms around the exp and log chain");
    const double *e = floor_e().data(), *y = floor_y().data();
    add_floor("floor/logvarexogfilter/p=o=q=1/T=1e6", kBig, [e, y](int t, double h) {
        // The division and the log need h above zero; the start of 0.5 and the exp's positive
        // result provide that.
        return crm::exp(-0.05 + y[t] + (-0.05 * e[t]) / h + 0.1 * std::fabs(e[t] / h) + 0.95 * crm::log(h));
    });
}

}  // namespace bench
