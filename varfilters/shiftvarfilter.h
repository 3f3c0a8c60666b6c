// The recursion of the variance on news shifted before it is squared:
//   h(t) = omega + sum alpha(i) (e(t-i) - shift sd(t-i))^2 + sum beta(j) h(t-j),
// sd = sqrt(h), a news term that is smallest when e(t-i) is shift
// standard deviations above 0.  A template on the number type: the engine
// runs it on doubles and on numbers that carry derivatives (their sqrt
// found by argument-dependent lookup).
#ifndef VOLK_SHIFTVARFILTER_H
#define VOLK_SHIFTVARFILTER_H

#include <cmath>

#include "kernel.h"

namespace kern {

// The steps t = m .. T-1; theta holds omega, p alphas and q betas.
template <class R>
void shiftvar_steps(const Filter &f, const R *e, const R *theta, const R &shift, R *h)
{
    using std::sqrt;
    const Blocks<R> w(f, theta);
    for (int t = f.m; t < f.T; ++t) {
        R s = w.omega;
        for (int i = 0; i < f.p; ++i)
            s += w.a[i] * sq(e[t - 1 - i] - shift * sqrt(h[t - 1 - i]));
        for (int j = 0; j < f.q; ++j)
            s += w.b[j] * h[t - 1 - j];
        h[t] = s;
    }
}

template <class R>
void shiftvarfilter(const Filter &f, const R *e, const R *theta, const R &shift, const R *backcast, R *h)
{
    if (f.open(h, backcast))
        shiftvar_steps(f, e, theta, shift, h);
}

}  // namespace kern

#endif
