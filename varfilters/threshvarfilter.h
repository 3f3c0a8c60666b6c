// The threshold variance recursion on two prepared series: the kernel of
// the threshvarfilter module, shared with the estimation engine.
// A template on the number type: the module runs it on doubles, the
// engine on numbers that carry derivatives.
#ifndef VOLK_THRESHVARFILTER_H
#define VOLK_THRESHVARFILTER_H

#include "kernel.h"

namespace kern {

// The recursion over t = m .. T-1; K > 0: p = o = q = K.
template <class R, int K>
void threshvar_steps(const Filter &f, const R *x, const R *y, const R *theta, R *h)
{
    const int p = K > 0 ? K : f.p, o = K > 0 ? K : f.o, q = K > 0 ? K : f.q;
    const Blocks w(f, theta);
    R last = f.m > 0 ? h[f.m - 1] : R(0.0);
    for (int t = f.m; t < f.T; ++t) {
        R s = w.omega;
        for (int i = 0; i < p; ++i)
            s += w.a[i] * x[t - 1 - i];
        for (int i = 0; i < o; ++i)
            s += w.g[i] * y[t - 1 - i];
        last = add_lags(s, w.b, q, last, h, t);
        h[t] = last;
    }
}

template <class R>
void threshvarfilter(const Filter &f, const R *x, const R *y, const R *theta, const R *backcast, R *h)
{
    if (f.open(h, backcast))
        with_order<1, 2>(common_order({f.p, f.o, f.q}), [&](auto K) { threshvar_steps<R, K>(f, x, y, theta, h); });
}

}  // namespace kern

#endif
