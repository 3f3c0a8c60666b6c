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

// The moments of the standardised error z of the distribution code with
// shape parameters shape: E|z|^d, and E[|z|^d; z < 0].
template <class R>
R abs_moment(Distribution code, const R *shape, const R &d)
{
    return with_distribution(code, [&](auto home) { return home.abs_moment(shape, d); });
}
template <class R>
R neg_abs_moment(Distribution code, const R *shape, const R &d)
{
    return with_distribution(code, [&](auto home) {
        if constexpr (decltype(home)::symmetric)
            return R(0.5 * home.abs_moment(shape, d));
        else
            return home.neg_abs_moment(shape, d);
    });
}
// E[z^2; z < 0], a half where z is symmetric (E z^2 = 1).
template <class R>
R neg_square_moment(Distribution code, const R *shape)
{
    return with_distribution(code, [&](auto home) {
        if constexpr (decltype(home)::symmetric)
            return R(0.5);
        else
            return home.neg_abs_moment(shape, R(2.0));
    });
}

// The table of codes and the homes agree on the shape parameters.
#define VOLK_CHECK(D)                                                        \
    static_assert(distribution::D::shapes == kDistributionCodes[D].shapes, \
                  "codes.txt and the home of " #D " differ on its shape parameters");
VOLK_DISTRIBUTIONS(VOLK_CHECK)
#undef VOLK_CHECK

}  // namespace eng

#endif
