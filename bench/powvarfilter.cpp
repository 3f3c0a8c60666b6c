#include <cmath>

#include "bench.h"

namespace bench {

// The power filter: h = (c[t] + b h[t-1]^nu)^(1/nu), nu = 2.
void powvarfilter_bench()
{
    family("powvarfilter", "p=o=q=1", [](int T) {
        return Call{"powvarfilter", 1,
                    args(column(data(T, 2, 0, 4)), column(data(T, 3, 0, 2)), column({0.05, 0.05, 0.02, 0.85}),
                         scalar(2), scalar(2), th::empty(), scalar(1),
                         scalar(1), scalar(1), scalar(1), scalar(T), scalar(0.5))};
    }, "a pow call for every data term");
    const double *x = floor_x().data();
    add_floor("floor/powvarfilter/p=o=q=1/T=1e6", kBig,
              [x](int t, double h) { return std::pow(x[t] + 0.85 * std::pow(h, 2.0), 0.5); });
}

}  // namespace bench
