#include <cmath>

#include "bench.h"
#include "crmath.h"

namespace bench {

// The lagged variance enters through sqrt, log and exp.
void logvarfilter_bench()
{
    family("logvarfilter", "p=o=q=1", [](int T) {
        return Call{"logvarfilter", 1, args(column(data(T, 1)), column({-0.05, -0.05, 0.1, 0.95}), scalar(0.7),
                                            scalar(1), scalar(1), scalar(1), scalar(1), scalar(T))};
    }, "the residual terms around the exp and log chain");
    const double *e = floor_e().data();
    add_floor("floor/logvarfilter/p=o=q=1/T=1e6", kBig, [e](int t, double h) {
        const double sd = std::sqrt(h);
        return crm::exp(-0.05 + (-0.05 * e[t]) / sd + 0.1 * std::fabs(e[t] / sd) + 0.95 * crm::log(h));
    });
}

}  // namespace bench
