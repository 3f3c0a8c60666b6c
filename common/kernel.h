// Small helpers the kernels share.
#ifndef VOLK_KERNEL_H
#define VOLK_KERNEL_H

namespace kern {

// A negative order counts as 0: its block is skipped.
inline int order(int v) { return v > 0 ? v : 0; }

// A value raised to the power 2.0, correctly rounded.
inline double sq(double x) { return x * x; }

}  // namespace kern

#endif
