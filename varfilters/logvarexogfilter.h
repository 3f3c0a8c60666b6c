// The exponential recursion with an exogenous series: the kernel of the
// logvarexogfilter module, shared with the estimation engine.
// A template on the number type: the module runs it on doubles with the
// correctly rounded exp and log of crmath.h, the engine on numbers that
// carry derivatives (their log and exp are found by argument-dependent
// lookup).
#ifndef VOLK_LOGVAREXOGFILTER_H
#define VOLK_LOGVAREXOGFILTER_H

#include <cmath>

#include "crmath.h"
#include "kernel.h"

namespace kern {

template <class R>
void logvarexogfilter(const Filter &f, const R *e, const R *theta, const R *backcast, const R *x, R *h)
{
    if (!f.open(h, backcast, true))
        return;
    const Blocks w(f, theta);
    using crm::exp;
    using crm::log;
    using std::fabs;
    // h[t-1] in a register (see add_lags); the terms in the same order.
    R last = f.m > 0 ? h[f.m - 1] : R(0);
    for (int t = f.m; t < f.T; ++t) {
        R s = w.omega + x[t];
        s = add_lagged(s, f.p, last, h, t, [&](int i, const R &v) { return (w.a[i] * e[t - 1 - i]) / v; });
        s = add_lagged(s, f.o, last, h, t, [&](int i, const R &v) { return w.g[i] * fabs(e[t - 1 - i] / v); });
        s = add_lagged(s, f.q, last, h, t, [&](int i, const R &v) { return w.b[i] * log(v); });
        h[t] = last = exp(s);
    }
}

}  // namespace kern

#endif
