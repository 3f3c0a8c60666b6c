// Reading a model's setup vector (the layout of engine/codes.txt), and
// the rules a model's parts must keep together: shared by the gateways of
// the estimation engine and the simulation.
#ifndef VOLK_MODEL_SETUP_H
#define VOLK_MODEL_SETUP_H

#include <cmath>
#include <iterator>
#include <string>

#include "engine/variance/all.h"
#include "gateway.h"

namespace {

// "1 (GARCH), 2 (GJR) ... or 6 (GARCH-M)": the codes of a table, with
// their labels or names.
template <class Code, std::size_t N>
std::string choices(const Code (&codes)[N], const char *Code::*text)
{
    std::string s;
    for (std::size_t i = 0; i < N; ++i)
        s += (i == 0 ? "" : i + 1 < N ? ", " : " or ") + std::to_string(codes[i].code) + " (" + codes[i].*text + ")";
    return s;
}

// Why the model cannot be fitted as asked ("": it can): the rules of its
// parts and of their combination, each checked here once.
std::string refusal(const eng::Model &model)
{
    const eng::VarianceCode &code = eng::kVarianceCodes[model.variance - 1];
    if (model.O > 0 && !code.asymmetric)
        return std::string("The ") + code.name + " model has no asymmetric terms: O must be 0 (use 'gjr').";
    if (const char *why = eng::with_variance(model.variance, [&](auto home) { return home.refusal(model); }))
        return why;
    if (model.mean != eng::Arma && (model.AR > 0 || (model.MA > 0 && !model.mean_in_kernel)))
        return "AR and MA are orders of the 'arma' mean.";
    if (model.AR > 8 || model.MA > 8)
        return "AR and MA orders must not exceed 8.";
    if (model.P > 8 || model.O > 8 || model.Q > 8)
        return "Orders P, O and Q must not exceed 8 each.";
    if (model.kv > 0 && !eng::with_variance(model.variance, [](auto home) { return home.variance_regressors; }))
        return "Variance regressors are for the egarch model.";
    return "";
}

// The model of a setup vector, its regressors not yet counted.
eng::Model read_setup(const gw::In &spec)
{
    namespace setup = eng::setup;
    if (spec.n != setup::count)
        gw::fail("Model setup must have %d elements.", static_cast<int>(setup::count));
    for (int i = 0; i < setup::count; ++i)
        if (!std::isfinite(spec.pr[i]) || std::fabs(spec.pr[i]) > 1e6)
            gw::fail("Model setup must hold finite numbers.");
    const int variance = static_cast<int>(spec.pr[setup::variance]), dist = static_cast<int>(spec.pr[setup::dist]),
              mean = static_cast<int>(spec.pr[setup::mean]);
    if (variance < eng::kVarianceCodes[0].code || variance > std::end(eng::kVarianceCodes)[-1].code)
        gw::fail("Variance model must be %s.", choices(eng::kVarianceCodes, &eng::VarianceCode::label).c_str());
    if (dist < eng::kDistributionCodes[0].code || dist > std::end(eng::kDistributionCodes)[-1].code)
        gw::fail("Distribution must be %s.", choices(eng::kDistributionCodes, &eng::DistributionCode::name).c_str());
    if (mean < eng::Zero || mean > eng::Arma)
        gw::fail("Mean model must be 0 (zero), 1 (constant) or 2 (ARMA).");
    eng::Model model;
    model.variance = static_cast<eng::Variance>(variance);
    model.dist = static_cast<eng::Distribution>(dist);
    model.mean = static_cast<eng::Mean>(mean);
    model.P = kern::order(static_cast<int>(spec.pr[setup::P]));
    model.O = kern::order(static_cast<int>(spec.pr[setup::O]));
    model.Q = kern::order(static_cast<int>(spec.pr[setup::Q]));
    model.AR = kern::order(static_cast<int>(spec.pr[setup::AR]));
    model.MA = kern::order(static_cast<int>(spec.pr[setup::MA]));
    model.stationary = spec.pr[setup::stationary] != 0.0;
    model.delta = spec.pr[setup::delta];
    if (model.delta < 0.0 || model.delta > 4.0)
        gw::fail("Power delta must be 0 (estimated) or a fixed power up to 4.");
    return model;
}

// What the homes say of the model, once its regressors are counted; a
// model its parts cannot make together is refused.
void describe_or_refuse(eng::Model &model)
{
    eng::describe(model);
    const std::string why = refusal(model);
    if (!why.empty())
        gw::fail("%s", why.c_str());
    if (model.n() > eng::kMaxParams)
        gw::fail("The model has more than %d parameters.", eng::kMaxParams);
}

}  // namespace

#endif
