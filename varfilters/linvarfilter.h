// The linear GARCH(p, q) variance recursion: the kernel of the linvarfilter
// module, shared with the estimation engine.
// A template on the number type: the module runs it on doubles, the
// engine on numbers that carry derivatives.
#ifndef VOLK_LINVARFILTER_H
#define VOLK_LINVARFILTER_H

#include "kernel.h"

namespace kern {

// The recursion over t = m .. T-1; K > 0: p = q = K.
template <class R, int K>
void linvar_steps(const Filter &f, const R *e, const R *theta, R *h)
{
    const int p = K > 0 ? K : f.p, q = K > 0 ? K : f.q;
    const Blocks w(f, theta);
    R last = f.m > 0 ? h[f.m - 1] : R(0.0);
    for (int t = f.m; t < f.T; ++t) {
        R s = w.omega;
        for (int i = 0; i < p; ++i)
            s += w.a[i] * sq(e[t - 1 - i]);
        last = add_lags(s, w.b, q, last, h, t);
        h[t] = last;
    }
}

template <class R>
void linvarfilter(const Filter &f, const R *e, const R *theta, const R *backcast, R *h)
{
    if (f.open(h, backcast))
        with_order<1, 2>(common_order({f.p, f.q}), [&](auto K) { linvar_steps<R, K>(f, e, theta, h); });
}

}  // namespace kern

#endif
