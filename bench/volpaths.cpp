#include "bench.h"
#include "engine/distribution/all.h"
#include "engine_setup.h"

namespace bench {

// A path of T steps (the variance's step, one draw, the mean), against the
// floor of the same model's filter step plus one draw: the linear step of
// linvarfilter (or the two series' step of threshvarfilter) and a draw of
// the distribution from its own stream.
void volpaths_bench()
{
    const struct {
        const char *orders;
        eng::Distribution dist;
        Vec setup, theta;
        bool asymmetric;
    } models[] = {
        {"garch(1,1)-normal",
         eng::Normal,
         th::EngineSetup{eng::Garch, eng::Normal}.vec(),
         {0.0, 0.05, 0.1, 0.85},
         false},
        {"garch(1,1)-t",
         eng::StudentT,
         th::EngineSetup{eng::Garch, eng::StudentT}.vec(),
         {0.0, 0.05, 0.1, 0.85, 6.0},
         false},
        {"gjr(1,1,1)-t",
         eng::StudentT,
         th::EngineSetup{eng::Gjr, eng::StudentT, eng::Constant, 1, 1, 1}.vec(),
         {0.0, 0.05, 0.05, 0.1, 0.85, 6.0},
         true},
    };
    for (const auto &m : models) {
        const Vec setup = m.setup, theta = m.theta;
        family(
            "volpaths", m.orders,
            [setup, theta](int T) {
                return Call{"volpaths", 4,
                            args(make(1, eng::setup::count, setup), column(theta), make(1, 5, {double(T), 1, 0, 1, 0}),
                                 scalar(1.0), column({}))};
            },
            "the draw's transforms (the polar method's log and root; the t's gamma draw) beside the step", 1.5);
        const double *e = floor_e().data();
        const double *shape = theta.data() + theta.size() - (m.dist == eng::StudentT ? 1 : 0);
        const bool asym = m.asymmetric;
        with_distribution(m.dist, [&](auto home) {
            using Draw = typename decltype(home)::Draw;
            auto state = std::make_shared<std::pair<eng::random::Stream, Draw>>(eng::random::Stream(1, 0), Draw(shape));
            add_floor(std::string("floor/volpaths/") + m.orders + "/T=1e6", kBig, [e, state, asym](int t, double h) {
                const double z = state->second(state->first);
                const double s = e[t] + 0.85 * h + (asym && z < 0 ? 0.1 * z * z : 0.05 * z * z);
                return s;
            });
        });
    }
}

}  // namespace bench
