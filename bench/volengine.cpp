#include "bench.h"

namespace bench {

// Whole fits on the DEM/GBP returns, both covariance matrices included.
void volengine_bench()
{
    const struct {
        const char *name;
        Vec setup;
    } fits[] = {{"volengine/garch(1,1)/dem-gbp", {1, 0, 1, 1, 0, 1, 2000, 1, 1, 0, 0, 0}},
                {"volengine/gjr(1,1,1)-t/dem-gbp", {2, 1, 1, 1, 1, 1, 2000, 1, 1, 0, 0, 0}}};
    for (const auto &f : fits) {
        const Vec setup = f.setup;
        add_call(f.name, 1, [setup] {
            return Call{"volengine", 4, args(column(th::dem_gbp_returns()), make(1, 12, setup), column({}), column({}))};
        });
    }
}

}  // namespace bench
