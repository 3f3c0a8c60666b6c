// The innovations of a moving-average model: the kernel of the innovfilter
// module, shared with the estimation engine.
// A template on the number type: the module runs it on doubles, the
// engine on numbers that carry derivatives.
#ifndef VOLK_INNOVFILTER_H
#define VOLK_INNOVFILTER_H

#include "kernel.h"

namespace kern {

// The recursion over t = q .. T-1, returning the sum of squares; K > 0: q = K.
template <class R, int K>
R innov_steps(const R *x, const R *theta, int q, int T, R *e)
{
    if (K > 0)
        q = K;
    R s(0.0);
    R last(0.0);  // e[q - 1], a presample zero
    for (int t = q; t < T; ++t) {
        last = sub_lags(x[t], theta, q, last, e, t);
        e[t] = last;
        s = sq(last) + s;
    }
    return s;
}

template <class R>
void innovfilter(const R *x, const R *theta, int q, int T, R *e, R *S)
{
    q = order(q);
    for (int t = 0; t < q; ++t)
        e[t] = R(0.0);
    with_order<1, 2>(common_order({q}), [&](auto K) { S[0] = innov_steps<R, K>(x, theta, q, T, e); });
}

}  // namespace kern

#endif
