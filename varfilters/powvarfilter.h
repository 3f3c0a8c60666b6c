// The power-transformed variance recursion: the kernel of the powvarfilter
// module, shared with the estimation engine.
// A template on the number type: the module runs it on doubles, the
// engine on numbers that carry derivatives (their pow is found by
// argument-dependent lookup).
#ifndef VOLK_POWVARFILTER_H
#define VOLK_POWVARFILTER_H

#include <cmath>

#include "kernel.h"

namespace kern {

template <class R>
void powvarfilter(const Filter &f, const R *x, const R *y, const R *theta, const R *lambda, const R *nu,
                  const R *backcast, R *h)
{
    if (!f.open(h, backcast))
        return;
    using std::pow;
    const R lam = f.p > 0 || f.o > 0 ? lambda[0] : R(0.0);
    const R v = nu[0];
    const R root = 1.0 / v;
    const Blocks w(f, theta);
    for (int t = f.m; t < f.T; ++t) {
        R s = w.omega;
        for (int i = 0; i < f.p; ++i)
            s += w.a[i] * pow(x[t - 1 - i], lam);
        for (int i = 0; i < f.o; ++i)
            s += w.g[i] * pow(y[t - 1 - i], lam);
        for (int j = 0; j < f.q; ++j)
            s += w.b[j] * pow(h[t - 1 - j], v);
        h[t] = pow(s, root);
    }
}

}  // namespace kern

#endif
