// The variance-in-mean recursion: the kernel of the riskpremfilter module,
// shared with the estimation engine.
// A template on the number type: the module runs it on doubles, the
// engine on numbers that carry derivatives (their sqrt is found by
// argument-dependent lookup).
#ifndef VOLK_RISKPREMFILTER_H
#define VOLK_RISKPREMFILTER_H

#include <cmath>

#include "kernel.h"

namespace kern {

// The variance-in-mean model's orders and coefficients, by name.
template <class R>
struct RiskPremModel {
    Filter f;  // p squared-residual lags, q lagged variances, over m .. T-1
    int n;     // moving-average order, 0 when negative
    const R *theta, *omega, *lambda, *alpha, *beta;
};

// The recursion over t = m .. T-1, returning the sum; K > 0: n = p = q = K.
template <class R, int K>
R riskprem_steps(const RiskPremModel<R> &M, const R *y, R *u, R *res, R *h)
{
    using std::sqrt;
    const int n = K > 0 ? K : M.n, p = K > 0 ? K : M.f.p, q = K > 0 ? K : M.f.q;
    const int m = M.f.m, T = M.f.T;
    const R w = M.omega[0], lam = M.lambda[0];
    R sum(0.0);
    // The latest values of the three series, kept in registers.
    R h1 = m > 0 ? h[m - 1] : R(0.0), u1 = m > 0 ? u[m - 1] : R(0.0), r1 = m > 0 ? res[m - 1] : R(0.0);
    for (int t = m; t < T; ++t) {
        R v = w;
        if (p > 0) {
            v += M.alpha[0] * sq(u1);
            for (int i = 1; i < p; ++i)
                v += M.alpha[i] * sq(u[t - 1 - i]);
        }
        v = add_lags(v, M.beta, q, h1, h, t);
        h[t] = h1 = v;
        const R r = sub_lags(y[t] - lam * sqrt(v), M.theta, n, r1, res, t);
        res[t] = r1 = r;
        u[t] = u1 = r;
        sum += sq(r) / v;
    }
    return sum;
}

// Presample: h = backcast^2, u = backcast, res = 0.  Returns the sum.
template <class R>
R riskpremfilter(const RiskPremModel<R> &M, const R *y, const R *backcast, R *u, R *res, R *h)
{
    if (!M.f.open(h, backcast, true))
        return R(0.0);
    for (int i = 0; i < M.f.m; ++i) {
        u[i] = backcast[0];
        res[i] = R(0.0);
    }
    R sum(0.0);
    with_order<1, 2>(common_order({M.n, M.f.p, M.f.q}), [&](auto K) { sum = riskprem_steps<R, K>(M, y, u, res, h); });
    return sum;
}

}  // namespace kern

#endif
