// Small helpers the kernels share.  The kernels are templates on the
// number type: the modules run them on doubles, the estimation engine on
// the numbers that carry derivatives, through the same arithmetic.
#ifndef VOLK_KERNEL_H
#define VOLK_KERNEL_H

#include <initializer_list>
#include <type_traits>

namespace kern {

// A negative order counts as 0: its block is skipped.
inline int order(int v) { return v > 0 ? v : 0; }

// A value raised to the power 2.0, correctly rounded.
template <class R>
inline R sq(const R &x)
{
    return x * x;
}

// A variance filter's lag orders and filtered range.  The orders count as
// 0 when negative; p and o index the data terms, q the lagged variances.
struct Filter {
    int p, o, q;
    int m, T;  // entries m .. T-1 are filtered
    Filter(int p_, int o_, int q_, int m_, int T_) : p(order(p_)), o(order(o_)), q(order(q_)), m(m_), T(T_) {}

    // Fills the presample entries h[0 .. m-1] with the back-cast value,
    // squared when `squared` (read only when there is a presample entry).
    // Returns whether a step runs: when none does, the parameters may be
    // empty and must not be touched.
    template <class R>
    bool open(R *h, const R *backcast, bool squared = false) const
    {
        if (m > 0) {
            const R v = squared ? sq(backcast[0]) : backcast[0];
            for (int t = 0; t < m; ++t)
                h[t] = v;
        }
        return T > m;
    }
};

// The blocks of a filter's parameter vector: the constant, then p, o and q
// coefficients, one block after another.
template <class R>
struct Blocks {
    R omega;
    const R *a, *g, *b;
    Blocks(const Filter &f, const R *theta) : omega(theta[0]), a(theta + 1), g(a + f.p), b(g + f.o) {}
};

// Adds the lagged-value terms beta[0] h[t-1] + ... + beta[q-1] h[t-q] to s,
// one at a time and latest first.  h[t-1] comes in `last`, kept in a
// register by the caller: it was stored one step ago, and reading it back
// through memory would lengthen the chain that links step t to step t-1.
template <class R>
inline R add_lags(R s, const R *beta, int q, R last, const R *h, int t)
{
    if (q > 0) {
        s += beta[0] * last;
        for (int j = 1; j < q; ++j)
            s += beta[j] * h[t - 1 - j];
    }
    return s;
}

// Adds term(i, h[t-1-i]) for i = 0 .. n-1 to s, one at a time and latest
// first, h[t-1] coming in `last` as for add_lags.
template <class R, class Term>
inline R add_lagged(R s, int n, R last, const R *h, int t, Term term)
{
    if (n > 0) {
        s += term(0, last);
        for (int i = 1; i < n; ++i)
            s += term(i, h[t - 1 - i]);
    }
    return s;
}

// The same for terms that are subtracted: s - theta[0] e[t-1] - ... .
template <class R>
inline R sub_lags(R s, const R *theta, int q, R last, const R *e, int t)
{
    if (q > 0) {
        s -= theta[0] * last;
        for (int j = 1; j < q; ++j)
            s -= theta[j] * e[t - 1 - j];
    }
    return s;
}

// The order that all of `orders` share, or 0 when they differ (negative
// orders count as 0).  The typical models have every order 1 or every
// order 2.
inline int common_order(std::initializer_list<int> orders)
{
    const int k = order(*orders.begin());
    for (int o : orders)
        if (order(o) != k)
            return 0;
    return k;
}

// Runs `run` with k as a compile-time constant when it is one of Ks, and
// with 0 (the count read at run time) otherwise, so that for the typical
// models the same recursion compiles with its short loops unrolled.  The
// arithmetic and its order are the same either way.
template <int... Ks, class Run>
inline void with_order(int k, Run &&run)
{
    if (!((k == Ks ? (run(std::integral_constant<int, Ks>{}), true) : false) || ...))
        run(std::integral_constant<int, 0>{});
}

}  // namespace kern

#endif
