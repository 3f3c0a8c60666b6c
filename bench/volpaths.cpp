#include "bench.h"
#include "engine_setup.h"

namespace bench {

// Paths of 1,000 observations, per step: the variance's step, one draw and
// the mean, against the filter modules' steps (linvarfilter, threshvarfilter).
void volpaths_bench()
{
    const struct {
        const char *name;
        Vec setup, theta;
    } models[] = {
        {"volpaths/garch(1,1)-normal/T=1000,N=100", th::EngineSetup{eng::Garch, eng::Normal}.vec(), {0.0, 0.05, 0.1, 0.85}},
        {"volpaths/garch(1,1)-t/T=1000,N=100", th::EngineSetup{eng::Garch, eng::StudentT}.vec(), {0.0, 0.05, 0.1, 0.85, 6.0}},
        {"volpaths/gjr(1,1,1)-t/T=1000,N=100", th::EngineSetup{eng::Gjr, eng::StudentT, eng::Constant, 1, 1, 1}.vec(),
         {0.0, 0.05, 0.05, 0.1, 0.85, 6.0}},
        {"volpaths/egarch(1,1,1)-ged/T=1000,N=100", th::EngineSetup{eng::Egarch, eng::Ged, eng::Constant, 1, 1, 1}.vec(),
         {0.0, 0.0, -0.05, 0.15, 0.97, 1.4}},
    };
    for (const auto &m : models) {
        const Vec setup = m.setup, theta = m.theta;
        add_call(m.name, 1000.0 * 100, [setup, theta] {
            return Call{"volpaths", 4, args(make(1, eng::setup::count, setup), column(theta),
                                               make(1, 5, {1000, 100, 0, 1, 0}), scalar(1.0), column({}))};
        });
    }
}

}  // namespace bench
