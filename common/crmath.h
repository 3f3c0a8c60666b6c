// Correctly rounded exp, log and pow in double precision: the exact result
// rounded once to nearest (ties to even), for every argument.  Built on
// IEEE double operations and 32-bit integer arithmetic only, so that every
// target computes the same bits.  Special values as C99's Annex F gives
// them.  Pure functions: no state, safe to call from any thread.
#ifndef VOLK_CRMATH_H
#define VOLK_CRMATH_H

namespace crm {

double exp(double x);
double log(double x);
double pow(double x, double y);

}  // namespace crm

#endif
