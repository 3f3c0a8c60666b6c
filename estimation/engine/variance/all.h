// Every variance model's home, the one place that turns a model's code
// into its home, and the description of a model that its homes give.
#ifndef VOLK_ENGINE_VARIANCE_ALL_H
#define VOLK_ENGINE_VARIANCE_ALL_H

#include "../codes.h"
#include "../distribution/all.h"
#include "aparch.h"
#include "cgarch.h"
#include "egarch.h"
#include "garch.h"
#include "garchm.h"
#include "gjr.h"
#include "figarch.h"
#include "igarch.h"
#include "nagarch.h"
#include "tarch.h"

namespace eng {

// f(home) for the home of the variance model code (one the gateway has
// accepted).
template <class F>
decltype(auto) with_variance(Variance code, F &&f)
{
    switch (code) {
#define VOLK_CASE(V) \
    case V:          \
        return f(variance::V{});
        VOLK_VARIANCE_MODELS(VOLK_CASE)
#undef VOLK_CASE
    }
    return f(variance::Garch{});
}

// What the homes say of a model's layout and storage.
inline void describe(Model &model)
{
    with_variance(model.variance, [&](auto home) {
        model.own = home.own(model);
        model.lags = home.lags(model);
        model.mean_in_kernel = home.mean_in_kernel;
        model.two_series = home.two_series(model);
    });
    model.shapes = with_distribution(model.dist, [](auto home) { return home.shapes; });
}

// The table of codes and the homes agree on the presample values each
// model uses.
#define VOLK_CHECK(V)                                                          \
    static_assert(variance::V::presamples == kVarianceCodes[V - 1].presamples, \
                  "codes.txt and the home of " #V " differ on its presample values"); \
    static_assert(variance::V::equalities == kVarianceCodes[V - 1].equalities, \
                  "codes.txt and the home of " #V " differ on its equalities");
VOLK_VARIANCE_MODELS(VOLK_CHECK)
#undef VOLK_CHECK

}  // namespace eng

#endif
