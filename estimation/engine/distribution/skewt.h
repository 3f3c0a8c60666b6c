// Hansen's (1994) skewed t, standardised to unit variance: nu degrees of
// freedom (above 2) and the asymmetry skew (Hansen's lambda, in (-1, 1);
// 0 the symmetric t).
#ifndef VOLK_ENGINE_DISTRIBUTION_SKEWT_H
#define VOLK_ENGINE_DISTRIBUTION_SKEWT_H

#include "skewed.h"
#include "studentt.h"

namespace eng::distribution {

inline constexpr char kSkewTOutside[] = "The skewed t's skew must lie between -1 and 1.";
struct SkewT : Skewed<StudentT, kSkewTOutside> {};

}  // namespace eng::distribution

#endif
