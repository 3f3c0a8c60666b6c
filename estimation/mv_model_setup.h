// Reading a multivariate model's setup vector (the layout of
// engine/multivariate/model.h): shared by the gateways of the
// multivariate engine and its simulation.
#ifndef VOLK_MV_MODEL_SETUP_H
#define VOLK_MV_MODEL_SETUP_H

#include <cmath>
#include <cstdint>

#include "engine/multivariate/model.h"
#include "gateway.h"

namespace {

// Refuses a setup of neither length.
void check_setup_length(const gw::In &given)
{
    namespace setup = mv::setup;
    if (given.n != setup::count && given.n != setup::count - 1)
        gw::fail("Model setup must have %d or %d elements.", static_cast<int>(setup::count) - 1,
                 static_cast<int>(setup::count));
}

// A setup entry that must be one of the integers lo .. hi.
int entry(const gw::In &setup, int i, int lo, int hi, const char *what)
{
    const double v = setup.pr[i];
    if (!(v >= lo && v <= hi) || v != std::floor(v))
        gw::fail("Model setup: %s must be an integer from %d to %d.", what, lo, hi);
    return static_cast<int>(v);
}

// The model's parts (K and T are the caller's to set).  The setup has
// every entry, or all but the last (composite: the model's likelihood).
mv::Model read_model(const gw::In &given)
{
    namespace setup = mv::setup;
    mv::Model md;
    md.P = entry(given, setup::P, 1, 8, "P");
    md.spillover = entry(given, setup::spillover, 0, 1, "spillover") == 1;
    const int correlation = entry(given, setup::correlation, 1, 3, "correlation");
    md.correlation = correlation == 1 ? mv::Constant : mv::Dynamic;
    md.asymmetric = correlation == 3;
    md.m = entry(given, setup::dcc_m, 1, 8, "m");
    md.n = entry(given, setup::dcc_n, 1, 8, "n");
    md.density = static_cast<mv::Density>(entry(given, setup::density, 1, 2, "density"));
    md.on_correlation = entry(given, setup::on_correlation, 0, 1, "recursion") == 1;
    md.centred = entry(given, setup::centred, 0, 1, "target") == 1;
    md.mean = static_cast<mv::Mean>(entry(given, setup::mean, 1, 2, "mean"));
    if (given.n > setup::composite)
        md.composite = static_cast<mv::Composite>(entry(given, setup::composite, 0, 2, "composite"));
    return md;
}

// Refuses K series whose model has 2^31 parameters or more (the counts
// are ints).
void refuse_oversized(const mv::Model &md)
{
    const std::int64_t K = md.K, per = md.spillover ? K * K : K;
    const std::int64_t corr = md.correlation == mv::Constant ? K * (K - 1) / 2 : md.m * (md.asymmetric ? 2 : 1) + md.n;
    if (K > 46340 || 2 * K + 2 * md.P * per + corr + 1 >= (std::int64_t{1} << 31))
        gw::fail("The model of %lld series has 2^31 parameters or more.", static_cast<long long>(K));
}

}  // namespace

#endif
