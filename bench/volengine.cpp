/*
 * Times complete volengine calls for three model setups on one return series, with four outputs
 * requested.
 */
#include "bench.h"
#include "engine_setup.h"

namespace bench {

// Whole fits on the DEM/GBP returns, both covariance matrices included.
void volengine_bench()
{
    const struct {
        const char *name;
        Vec setup;
    } fits[] = {
        {"volengine/garch(1,1)/dem-gbp", th::EngineSetup{eng::Garch, eng::Normal}.vec()},
        {"volengine/garch(1,1)-t/dem-gbp", th::EngineSetup{eng::Garch, eng::StudentT}.vec()},
        {"volengine/gjr(1,1,1)-t/dem-gbp", th::EngineSetup{eng::Gjr, eng::StudentT, eng::Constant, 1, 1, 1}.vec()}};
    for (const auto &f : fits) {
        // A copy for the closure to capture, as the array of fits is gone once this function
        // returns.
        const Vec setup = f.setup;
        add_call(f.name, 1, [setup] {
            // The empty third argument leaves the starting values to the engine.
            return Call{"volengine", 4,
                        args(column(th::dem_gbp_returns()), make(1, eng::setup::count, setup), column({}), column({}))};
        });
    }
}

}  // namespace bench
