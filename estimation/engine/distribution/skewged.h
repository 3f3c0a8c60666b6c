// The generalised error distribution skewed by the ratio xi of its halves' scales (xi > 0, 1 the
// generalised error distribution itself), standardised to unit variance: fGarch's sged with
// its xi.
#ifndef VOLK_ENGINE_DISTRIBUTION_SKEWGED_H
#define VOLK_ENGINE_DISTRIBUTION_SKEWGED_H

#include "ged.h"
#include "skewed.h"

namespace eng::distribution {

inline constexpr char kSkewGedOutside[] = "The skewed GED's xi must be above 0.";
struct SkewGed : Skewed<Ged, kSkewGedOutside, ByRatio> {};

}  // namespace eng::distribution

#endif
