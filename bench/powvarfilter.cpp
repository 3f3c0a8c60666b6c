#include <cmath>

#include "bench.h"
#include "crmath.h"

namespace bench {

// The power filter: h = (c[t] + b h[t-1]^nu)^(1/nu).  At lambda = nu = 2
// the powers are exact squares and a square root; at 1.5 each is a pow.
void powvarfilter_bench()
{
    for (double power : {2.0, 1.5}) {
        const std::string orders = power == 2.0 ? "p=o=q=1" : "p=o=q=1,lambda=nu=1.5";
        family(
            "powvarfilter", orders,
            [power](int T) {
                return Call{"powvarfilter", 1,
                            args(column(data(T, 2, 0, 4)), column(data(T, 3, 0, 2)), column({0.05, 0.05, 0.02, 0.85}),
                                 scalar(power), scalar(power), th::empty(), scalar(1), scalar(1), scalar(1), scalar(1),
                                 scalar(T), scalar(0.5))};
            },
            power == 2.0 ? "the loads of two series per step" : "a pow call for every data term");
    }
    const double *x = floor_x().data();
    add_floor("floor/powvarfilter/p=o=q=1/T=1e6", kBig,
              [x](int t, double h) { return std::sqrt(x[t] + 0.85 * (h * h)); });
    add_floor("floor/powvarfilter/p=o=q=1,lambda=nu=1.5/T=1e6", kBig,
              [x](int t, double h) { return crm::pow(x[t] + 0.85 * crm::pow(h, 1.5), 1.0 / 1.5); });
}

}  // namespace bench
