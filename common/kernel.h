// Small helpers the kernels share.
#ifndef VOLK_KERNEL_H
#define VOLK_KERNEL_H

namespace kern {

// A negative order counts as 0: its block is skipped.
inline int order(int v) { return v > 0 ? v : 0; }

// A value raised to the power 2.0, correctly rounded.
inline double sq(double x) { return x * x; }

// Adds the lagged-value terms beta[0] h[t-1] + ... + beta[q-1] h[t-q] to s,
// one at a time and latest first.  h[t-1] comes in `last`, kept in a
// register by the caller: it was stored one step ago, and reading it back
// through memory would lengthen the chain that links step t to step t-1.
inline double add_lags(double s, const double *beta, int q, double last, const double *h, int t)
{
    if (q > 0) {
        s += beta[0] * last;
        for (int j = 1; j < q; ++j)
            s += beta[j] * h[t - 1 - j];
    }
    return s;
}

// The same for terms that are subtracted: s - theta[0] e[t-1] - ... .
inline double sub_lags(double s, const double *theta, int q, double last, const double *e, int t)
{
    if (q > 0) {
        s -= theta[0] * last;
        for (int j = 1; j < q; ++j)
            s -= theta[j] * e[t - 1 - j];
    }
    return s;
}

}  // namespace kern

#endif
