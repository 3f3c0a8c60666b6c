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
    {"skewt",
     {6.0, -0.35},
     {{3.0, 20.0}, {-0.5, 0.5}},
     skewt_log_density,
     skewt_draw,
     {6.0, -0.2},
     {{3.0, 30.0}, {-0.5, 0.5}}},
    {"snorm", {0.8}, {{0.5, 2.0}}, snorm_log_density, snorm_draw, {0.85}, {{0.6, 1.6}}},
    {"sstd", {6.0, 0.8}, {{3.0, 20.0}, {0.5, 2.0}}, sstd_log_density, sstd_draw, {6.0, 0.85}, {{3.0, 30.0}, {0.6, 1.6}}},
    {"sged", {1.3, 0.8}, {{0.8, 2.5}, {0.5, 2.0}}, sged_log_density, sged_draw, {1.4, 0.85}, {{0.8, 2.5}, {0.6, 1.6}}},
    {"jsu", {0.4, 1.8}, {{-1.0, 1.0}, {1.0, 5.0}}, jsu_log_density, jsu_draw, {0.3, 2.0}, {{-0.6, 0.6}, {1.2, 4.0}}},
    {"snig", {1.5, -0.2}, {{0.3, 10.0}, {-0.6, 0.6}}, nig_log_density, nig_draw, {1.5, -0.2}, {{0.6, 6.0}, {-0.5, 0.5}}},
    {"ghst", {8.0, -0.5}, {{5.0, 30.0}, {-1.5, 1.5}}, ghst_log_density, ghst_draw, {8.0, -0.4}, {{5.0, 30.0}, {-1.0, 1.0}}},
};

static_assert(std::size(kDistributionReference) == std::size(eng::kDistributionCodes),
              "tests/reference.h: one row per distribution of the registry");

// The row of a distribution's code.
inline const DistributionReference &reference(eng::Distribution dist)
{
    return kDistributionReference[dist - eng::kDistributionCodes[0].code];
}

// What the tests and random calls know of each variance model of the
// registry, one row per code in its order (held to the registry's size
// like the distributions').
struct VarianceReference {
    const char *name;  // the registry's
    // A point of the model with a constant mean and orders 1 (P, O, Q =
    // 1, 1, 1 where it is asymmetric, else 1, 0, 1): mu omega alpha
    // [gamma] beta [own ...].
    std::vector<double> point;
    // The range random calls draw its own parameter from (where it has one
    // and random calls do not choose it themselves).
    std::pair<double, double> own_drawn;
    // The rows of a starting state its recursion reads, where more than
    // its orders' (FIGARCH's truncation).
    int memory = 0;
};

inline const VarianceReference kVarianceReference[] = {
    {"garch", {-0.006, 0.011, 0.15, 0.8}, {}},
    {"gjr", {0.01, 0.02, 0.1, 0.05, 0.8}, {}},
    {"tarch", {0.0, 0.03, 0.08, 0.04, 0.85}, {}},
    {"egarch", {0.01, -0.05, -0.06, 0.12, 0.96}, {}},
    {"aparch", {0.0, 0.02, 0.1, 0.05, 0.85, 1.4}, {0.8, 2.5}},
    {"garch-m", {0.01, 0.02, 0.1, 0.8, 0.1}, {-0.3, 0.3}},
    {"nagarch", {0.01, 0.02, 0.08, 0.8, 0.6}, {-1.0, 1.0}},
    {"cgarch", {0.01, 0.004, 0.06, 0.7, 0.98, 0.05}, {}},
    {"igarch", {0.01, 0.01, 0.125, 0.875}, {}},
    {"figarch", {0.01, 0.02, 0.25, 0.45, 0.4}, {}, 1000},
};

static_assert(std::size(kVarianceReference) == std::size(eng::kVarianceCodes),
              "tests/reference.h: one row per variance model of the registry");

inline const VarianceReference &reference(eng::Variance variance)
{
    return kVarianceReference[variance - eng::kVarianceCodes[0].code];
}

// A standardised error of a distribution.
inline double innovation(Rng &g, eng::Distribution dist, const double *shape) { return reference(dist).draw(g, shape); }

}  // namespace th

#endif
