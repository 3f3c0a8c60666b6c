// The normal skewed by the ratio xi of its halves' scales (xi > 0, 1 the
// normal itself), standardised to unit variance: fGarch's snorm with
// its xi.
#ifndef VOLK_ENGINE_DISTRIBUTION_SKEWNORMAL_H
#define VOLK_ENGINE_DISTRIBUTION_SKEWNORMAL_H

#include "normal.h"
#include "skewed.h"

namespace eng::distribution {

inline constexpr char kSkewNormalOutside[] = "The skewed normal's xi must be above 0.";
struct SkewNormal : Skewed<Normal, kSkewNormalOutside, ByRatio> {};

}  // namespace eng::distribution

#endif
