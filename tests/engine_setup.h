// volengine's model setup by name, laid out as the engine's table of codes
// says (estimation/engine/codes.txt): for the tests, the random calls and
// the benchmarks.
#ifndef VOLK_TEST_ENGINE_SETUP_H
#define VOLK_TEST_ENGINE_SETUP_H

#include <vector>

#include "engine/codes.h"

namespace th {

struct EngineSetup {
    eng::Variance variance = eng::Garch;
    eng::Distribution dist = eng::Normal;
    eng::Mean mean = eng::Constant;
    int P = 1, O = 0, Q = 1;
    int maxeval = 10000;
    bool optimise = true, stationary = true;
    double delta = 0.0;  // APARCH's power when fixed
    int AR = 0, MA = 0;

    std::vector<double> vec() const
    {
        namespace at = eng::setup;
        std::vector<double> v(at::count);
        v[at::variance] = variance;
        v[at::dist] = dist;
        v[at::mean] = mean;
        v[at::P] = P;
        v[at::O] = O;
        v[at::Q] = Q;
        v[at::maxeval] = maxeval;
        v[at::optimise] = optimise;
        v[at::stationary] = stationary;
        v[at::delta] = delta;
        v[at::AR] = AR;
        v[at::MA] = MA;
        return v;
    }
};

}  // namespace th

#endif
