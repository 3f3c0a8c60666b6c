// What the tests, benchmarks and random calls know of each distribution
// of the registry (estimation/engine/codes.txt), one row per code in its
// order: a new distribution is tested by adding its row, and a registry
// with more or fewer rows than this table does not compile.
#ifndef VOLK_TEST_REFERENCE_H
#define VOLK_TEST_REFERENCE_H

#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/codes.h"
#include "innovations.h"

namespace th {

struct DistributionReference {
    const char *name;  // the registry's
    // Shape parameters typical of daily returns (fixtures, densities,
    // simulations), and the ranges random calls draw each from.
    std::vector<double> typical;
    std::vector<std::pair<double, double>> drawn;
    // The log-density of a standardised error and a draw of one, from the
    // definitions (innovations.h).
    double (*log_density)(double z, const double *shape);
    double (*draw)(Rng &g, const double *shape);
    // The reliability study's (bench/reliability.cpp) true shapes, and the
    // ranges its other starts draw from.
    std::vector<double> study;
    std::vector<std::pair<double, double>> study_starts;
};

inline const DistributionReference kDistributionReference[] = {
    {"normal", {}, {}, normal_log_density, normal_draw, {}, {}},
    {"t", {7.0}, {{3.0, 20.0}}, t_log_density, t_draw, {6.0}, {{3.0, 30.0}}},
    {"ged", {1.3}, {{0.8, 2.5}}, ged_log_density, ged_draw, {1.4}, {{0.8, 2.5}}},
    {"skewt", {6.0, -0.35}, {{3.0, 20.0}, {-0.5, 0.5}}, skewt_log_density, skewt_draw, {6.0, -0.2},
     {{3.0, 30.0}, {-0.5, 0.5}}},
};

static_assert(std::size(kDistributionReference) == std::size(eng::kDistributionCodes),
              "tests/reference.h: one row per distribution of the registry");

// The row of a distribution's code.
inline const DistributionReference &reference(eng::Distribution dist)
{
    return kDistributionReference[dist - eng::kDistributionCodes[0].code];
}

// A standardised error of a distribution.
inline double innovation(Rng &g, eng::Distribution dist, const double *shape) { return reference(dist).draw(g, shape); }

}  // namespace th

#endif
