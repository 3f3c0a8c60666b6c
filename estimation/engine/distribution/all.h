// Every distribution's home, and the one place that turns a distribution's
// code into its home.
#ifndef VOLK_ENGINE_DISTRIBUTION_ALL_H
#define VOLK_ENGINE_DISTRIBUTION_ALL_H

#include "../codes.h"
#include "ged.h"
#include "normal.h"
#include "skewt.h"
#include "studentt.h"

namespace eng {

// f(home) for the home of the distribution code (one the gateway has
// accepted).
template <class F>
decltype(auto) with_distribution(Distribution code, F &&f)
{
    switch (code) {
#define VOLK_CASE(D) \
    case D:          \
        return f(distribution::D{});
        VOLK_DISTRIBUTIONS(VOLK_CASE)
#undef VOLK_CASE
    }
    return f(distribution::Normal{});
}

// The table of codes and the homes agree on the shape parameters.
#define VOLK_CHECK(D)                                                        \
    static_assert(distribution::D::shapes == kDistributionCodes[D].shapes, \
                  "codes.txt and the home of " #D " differ on its shape parameters");
VOLK_DISTRIBUTIONS(VOLK_CHECK)
#undef VOLK_CHECK

}  // namespace eng

#endif
