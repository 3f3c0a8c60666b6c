// The variance recursion of K series at once, each series' variance on
// every series' lagged data terms and variances: the kernel of the
// crossvarfilter module, shared with the multivariate estimation engine.
// A template on the number type: the module runs it on doubles, the
// engine on numbers that carry derivatives.
//
// H[t,k] = omega[k] + sum_{L,l} A_L(k,l) x[t-L,l] + sum_{L,l} B_L(k,l) H[t-L,l]
// for t = m .. M-1 and k = 0 .. K-1, with A_L(k,l) at element
// (L-1) K^2 + k K + l of A (likewise B); rows 0 .. m-1 of column k hold
// backcast[k].  x and H are M x K or wider, column-major.
#ifndef VOLK_CROSSVARFILTER_H
#define VOLK_CROSSVARFILTER_H

#include <cstddef>

#include "kernel.h"

namespace kern {

namespace crossvar {

// Coefficient (k, l) of lag L in A or B: element (L-1) K^2 + k K + l.
template <class R>
inline const R *coefs(const R *C, int L, int k, int K)
{
    return C + (L - 1) * (std::ptrdiff_t{K} * K) + std::ptrdiff_t{k} * K;
}

// Row t of H: each H[t, k] the sum of omega[k], the data terms and then
// the variance terms, each in lag order; the lagged rows are read back
// from H, a series' rows `stride` apart.  S > 0: K = S series.
template <class R, int S = 0>
void row(const R *x, const R *omega, const R *A, const R *B, int t, std::ptrdiff_t stride, int K, int P, R *H)
{
    if (S > 0)
        K = S;
    for (int k = 0; k < K; ++k) {
        R s = omega[k];
        for (int L = 1; L <= P; ++L) {
            const R *a = coefs(A, L, k, K);
#pragma GCC unroll 4
            for (int l = 0; l < K; ++l)
                s += a[l] * x[t - L + l * stride];
        }
        for (int L = 1; L <= P; ++L) {
            const R *b = coefs(B, L, k, K);
#pragma GCC unroll 4
            for (int l = 0; l < K; ++l)
                s += b[l] * H[t - L + l * stride];
        }
        H[t + k * stride] = s;
    }
}

// The rows t = m .. M-1.
template <class R, int S>
void rows(const R *x, const R *omega, const R *A, const R *B, int m, int M, int K, int P, R *H)
{
    for (int t = m; t < M; ++t)
        row<R, S>(x, omega, A, B, t, M, K, P, H);
}

// The same sums for S series and Q lags known at compile time, with the
// latest Q rows kept in registers.  What links a step to the one before is
// then only its variance terms: omega and the data terms, the first part of
// each sum, do not depend on the previous step.  Every loop has a
// compile-time count and is unrolled whole, so the arrays are registers.
template <class R, int S, int Q>
void rows_in_registers(const R *x, const R *omega, const R *A, const R *B, int m, int M, R *H)
{
    const std::ptrdiff_t stride = M;
    R lag[Q][S];  // lag[L-1][l] = H[t-L, l]
#pragma GCC unroll 8
    for (int L = 1; L <= Q; ++L)
#pragma GCC unroll 8
        for (int l = 0; l < S; ++l)
            lag[L - 1][l] = H[m - L + l * stride];
    for (int t = m; t < M; ++t) {
        R next[S];
#pragma GCC unroll 8
        for (int k = 0; k < S; ++k) {
            R s = omega[k];
#pragma GCC unroll 8
            for (int L = 1; L <= Q; ++L) {
                const R *a = coefs(A, L, k, S);
#pragma GCC unroll 8
                for (int l = 0; l < S; ++l)
                    s += a[l] * x[t - L + l * stride];
            }
#pragma GCC unroll 8
            for (int L = 1; L <= Q; ++L) {
                const R *b = coefs(B, L, k, S);
#pragma GCC unroll 8
                for (int l = 0; l < S; ++l)
                    s += b[l] * lag[L - 1][l];
            }
            next[k] = H[t + k * stride] = s;
        }
#pragma GCC unroll 8
        for (int L = Q - 1; L > 0; --L)
#pragma GCC unroll 8
            for (int l = 0; l < S; ++l)
                lag[L][l] = lag[L - 1][l];
#pragma GCC unroll 8
        for (int l = 0; l < S; ++l)
            lag[0][l] = next[l];
    }
}

}  // namespace crossvar

template <class R>
void crossvarfilter(const R *x, const R *omega, const R *A, const R *B, int m, int M, int K, int P, const R *backcast,
                    R *H)
{
    using namespace crossvar;
    K = order(K);
    P = order(P);
    for (int k = 0; k < K; ++k)
        for (int t = 0; t < m; ++t)
            H[t + k * M] = backcast[k];
    if (K == 0 || m >= M)  // nothing to filter, and the arrays may be empty
        return;
    // The common cases, two or three series with one or two lags, in
    // registers; two and three series with more lags with their sums over
    // the series unrolled.
    with_order<2, 3>(K, [&](auto S) {
        with_order<1, 2>(P, [&](auto Q) {
            if constexpr (S > 0 && Q > 0)
                rows_in_registers<R, S, Q>(x, omega, A, B, m, M, H);
            else
                rows<R, S>(x, omega, A, B, m, M, K, P, H);
        });
    });
}

}  // namespace kern

#endif
