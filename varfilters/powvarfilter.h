// The power-transformed variance recursion: the kernel of the powvarfilter
// module, shared with the estimation engine.
// A template on the number type: the module runs it on doubles with the
// correctly rounded pow of crmath.h, the engine on numbers that carry
// derivatives (their pow is found by argument-dependent lookup).
#ifndef VOLK_POWVARFILTER_H
#define VOLK_POWVARFILTER_H

#include <cmath>

#include "crmath.h"
#include "kernel.h"

namespace kern {

// x^p for a power fixed for the whole recursion.  On doubles the correctly
// rounded pow, whose results for the common powers are known exactly:
// x^1 = x, x^2 = x x and, for x > 0, x^0.5 = sqrt(x), so those skip the
// call and the bits stay the same.  The engine's numbers that carry
// derivatives take their own pow (the power may be a parameter), but for
// the constant power 1.
template <class R>
struct Power {
    R p;
    bool one;  // the constant power 1 (is_one by argument-dependent lookup)
    explicit Power(const R &p_) : p(p_), one(is_one(p_)) {}
    R operator()(const R &x) const
    {
        using crm::pow;
        return one ? x : pow(x, p);
    }
};

template <>
struct Power<double> {
    double p;
    int kind;
    explicit Power(double p_) : p(p_), kind(p_ == 1.0 ? 1 : p_ == 2.0 ? 2 : p_ == 0.5 ? 3 : 0) {}
    double operator()(double x) const
    {
        switch (kind) {
            case 1:
                return x;
            case 2:
                return x * x;
            case 3:
                return x > 0 ? std::sqrt(x) : crm::pow(x, 0.5);  // pow's own for 0, -0, -Inf and NaN
            default:
                return crm::pow(x, p);
        }
    }
};

// The recursion over t = m .. T-1.
template <class R>
void powvar_steps(const Filter &f, const R *x, const R *y, const R *theta, const R *lambda, const R *nu, R *h)
{
    const R lam = f.p > 0 || f.o > 0 ? lambda[0] : R(0.0);
    const R v = nu[0];
    const Power<R> data(lam), lagged(v), root(1.0 / v);
    const Blocks w(f, theta);
    for (int t = f.m; t < f.T; ++t) {
        R s = w.omega;
        for (int i = 0; i < f.p; ++i)
            s += w.a[i] * data(x[t - 1 - i]);
        for (int i = 0; i < f.o; ++i)
            s += w.g[i] * data(y[t - 1 - i]);
        for (int j = 0; j < f.q; ++j)
            s += w.b[j] * lagged(h[t - 1 - j]);
        h[t] = root(s);
    }
}

template <class R>
void powvarfilter(const Filter &f, const R *x, const R *y, const R *theta, const R *lambda, const R *nu,
                  const R *backcast, R *h)
{
    if (f.open(h, backcast))
        powvar_steps(f, x, y, theta, lambda, nu, h);
}

}  // namespace kern

#endif
