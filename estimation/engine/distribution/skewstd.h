// The t skewed by the ratio xi of its halves' scales (xi > 0, 1 the
// t itself), standardised to unit variance: fGarch's sstd with
// its xi.
#ifndef VOLK_ENGINE_DISTRIBUTION_SKEWSTD_H
#define VOLK_ENGINE_DISTRIBUTION_SKEWSTD_H

#include "studentt.h"
#include "skewed.h"

namespace eng::distribution {

inline constexpr char kSkewStdOutside[] = "The two-piece skewed t's xi must be above 0.";
struct SkewStd : Skewed<StudentT, kSkewStdOutside, ByRatio> {};

}  // namespace eng::distribution

#endif
