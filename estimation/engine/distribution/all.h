// Every distribution's home, and the one place that turns a distribution's
// code into its home.
#ifndef VOLK_ENGINE_DISTRIBUTION_ALL_H
#define VOLK_ENGINE_DISTRIBUTION_ALL_H

#include <limits>
#include <type_traits>

#include "../codes.h"
#include "ged.h"
#include "ghst.h"
#include "johnsonsu.h"
#include "nig.h"
#include "quadrature.h"
#include "normal.h"
#include "skewged.h"
#include "skewnormal.h"
#include "skewstd.h"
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

// E exp(a z + b |z|), the moment generating function of an EGARCH model's
// news terms; +Inf where it is infinite.  By quadrature of the density
// on each half-line, z = k x / (1 - x) with k = 2.
inline double news_mgf(Distribution code, const double *shape, double a, double b)
{
    return with_distribution(code, [&](auto home) {
        using Home = decltype(home);
        const double up = a + b, down = b - a;  // the exponents' slopes on z > 0 and on |z| for z < 0
        if ((up > 0.0 && !Home::exponential_moment(shape, up, 1)) ||
            (down > 0.0 && !Home::exponential_moment(shape, down, -1)))
            return std::numeric_limits<double>::infinity();
        const typename Home::template Density<double> density(shape);
        const double k = 2.0;
        double sum = 0.0;
        for (double side : {1.0, -1.0}) {
            const double slope = side > 0.0 ? up : down;
            sum += distribution::integrate01<double>([&](double x) {
                const double z = k * (x / (1.0 - x));
                const double e = side * z;
                return crm::exp(slope * z + density.at(e, e * e, 1.0)) * (k / ((1.0 - x) * (1.0 - x)));
            });
        }
        return sum;
    });
}

// The table of codes and the homes agree on the shape parameters, and on
// the distribution a skewed home stretches.
namespace distribution_check {
template <Distribution>
struct HomeOf;
#define VOLK_HOME(D)                  \
    template <>                       \
    struct HomeOf<D> {                \
        using type = distribution::D; \
    };
VOLK_DISTRIBUTIONS(VOLK_HOME)
#undef VOLK_HOME
constexpr bool same(const char *a, const char *b) { return *a == *b && (*a == 0 || same(a + 1, b + 1)); }
// The code of the distribution named, or -1.
constexpr int code_of(const char *name)
{
    for (const DistributionCode &d : kDistributionCodes)
        if (same(d.name, name))
            return d.code;
    return -1;
}
template <class Home, class = void>
struct stretches : std::false_type {
};
template <class Home>
struct stretches<Home, std::void_t<typename Home::Stretched>> : std::true_type {
};
template <Distribution D>
constexpr bool stretches_as_listed()
{
    constexpr int base = code_of(kDistributionCodes[D].skews);
    if constexpr (base < 0)
        return kDistributionCodes[D].skews[0] == 0 && !stretches<typename HomeOf<D>::type>::value;
    else
        return std::is_same_v<typename HomeOf<D>::type::Stretched,
                              typename HomeOf<static_cast<Distribution>(base)>::type>;
}
}  // namespace distribution_check
#define VOLK_CHECK(D)                                                                 \
    static_assert(distribution::D::shapes == kDistributionCodes[D].shapes,            \
                  "codes.txt and the home of " #D " differ on its shape parameters"); \
    static_assert(distribution_check::stretches_as_listed<D>(),                       \
                  "codes.txt and the home of " #D " differ on what it skews");
VOLK_DISTRIBUTIONS(VOLK_CHECK)
#undef VOLK_CHECK

}  // namespace eng

#endif
