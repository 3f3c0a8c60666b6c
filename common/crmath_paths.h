// The first tries of exp and log, each with the bound its rounding test
// takes, so that a test can hold the bounds against an exact reference.
// Not for callers: exp and log in crmath.h are the functions.
#ifndef VOLK_CRMATH_PATHS_H
#define VOLK_CRMATH_PATHS_H

namespace crm {
namespace paths {

// hi + lo approximates the result; the rounding test takes err (including
// its own allowance of 2^-53 |lo -+ err| for the rounding of lo -+ err).
struct FirstTry {
    double hi, lo, err;
};

// For 2^-60 <= |x| < 512.
FirstTry exp_first(double x);
// For a positive normal x.
FirstTry log_first(double x);

}  // namespace paths
}  // namespace crm

#endif
