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
    using std::fabs;
    using crm::log;
    for (int t = f.m; t < f.T; ++t) {
        R s = w.omega + x[t];
        for (int i = 0; i < f.p; ++i)
            s += (w.a[i] * e[t - 1 - i]) / h[t - 1 - i];
        for (int i = 0; i < f.o; ++i)
            s += w.g[i] * fabs(e[t - 1 - i] / h[t - 1 - i]);
        for (int i = 0; i < f.q; ++i)
            s += w.b[i] * log(h[t - 1 - i]);
        h[t] = exp(s);
    }
}

}  // namespace kern

#endif
