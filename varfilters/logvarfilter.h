// The exponential (log-variance) recursion: the kernel of the logvarfilter
// module, shared with the estimation engine.
// A template on the number type: the module runs it on doubles with the
// correctly rounded exp and log of crmath.h, the engine on numbers that
// carry derivatives (their sqrt, log and exp are found by
// argument-dependent lookup).
#ifndef VOLK_LOGVARFILTER_H
#define VOLK_LOGVARFILTER_H

#include <cmath>

#include "crmath.h"
#include "kernel.h"

namespace kern {

// The recursion over t = m .. T-1.  With EXOG, x[t] joins the constant of
// step t (the estimation engine's EGARCH with regressors in the
// log-variance); the module runs without.  h[t-1] is carried in `last`,
// in a register (see add_lags); the terms are added in the same order.
template <bool EXOG, class R>
void logvar_steps(const Filter &f, const R *e, const R *theta, const R *x, R *h)
{
    const Blocks w(f, theta);
    using crm::exp;
    using crm::log;
    using std::fabs;
    using std::sqrt;
    R last = f.m > 0 ? h[f.m - 1] : R(0);
    for (int t = f.m; t < f.T; ++t) {
        R s = w.omega;
        if constexpr (EXOG)
            s = s + x[t];
        s = add_lagged(s, f.p, last, h, t, [&](int i, const R &v) { return (w.a[i] * e[t - 1 - i]) / sqrt(v); });
        s = add_lagged(s, f.o, last, h, t, [&](int i, const R &v) { return w.g[i] * fabs(e[t - 1 - i] / sqrt(v)); });
        s = add_lagged(s, f.q, last, h, t, [&](int i, const R &v) { return w.b[i] * log(v); });
        h[t] = last = exp(s);
    }
}

template <class R>
void logvarfilter(const Filter &f, const R *e, const R *theta, const R *backcast, R *h)
{
    if (f.open(h, backcast, true))
        logvar_steps<false>(f, e, theta, static_cast<const R *>(nullptr), h);
}

template <class R>
void logvarfilter(const Filter &f, const R *e, const R *theta, const R *backcast, const R *x, R *h)
{
    if (f.open(h, backcast, true))
        logvar_steps<true>(f, e, theta, x, h);
}

}  // namespace kern

#endif
