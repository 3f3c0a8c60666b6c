// The small dense steps the correlation models take at every observation,
// on doubles or on numbers that carry derivatives: the Cholesky factor of a
// symmetric matrix and the solve with it.  Matrices are K x K, row-major.
#ifndef VOLK_ENGINE_MULTIVARIATE_LINALG_H
#define VOLK_ENGINE_MULTIVARIATE_LINALG_H

#include "../dual.h"

namespace mv {

using eng::log;
using eng::sqrt;
using eng::value;

// sum_k a[k] b[k] over k < n, in four running sums (k mod 4) added at
// the end: the additions do not wait on one another, which for the many
// series of a universe makes the factor several times faster (the same
// bits on every target: the order is fixed).
template <class R, class V>
R dot(const R *a, const V *b, int n)
{
    R s0(0.0), s1(0.0), s2(0.0), s3(0.0);
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        s0 += a[k] * b[k];
        s1 += a[k + 1] * b[k + 1];
        s2 += a[k + 2] * b[k + 2];
        s3 += a[k + 3] * b[k + 3];
    }
    for (; k < n; ++k)
        s0 += a[k] * b[k];
    return (s0 + s1) + (s2 + s3);
}

// L lower triangular with L L' = S; false where S is not positive definite.
template <class R>
bool cholesky(const R *S, int K, R *L)
{
    for (int i = 0; i < K; ++i)
        for (int j = 0; j <= i; ++j) {
            const R s = S[i * K + j] - dot(L + i * K, L + j * K, j);
            if (i == j) {
                if (!(value(s) > 0.0))
                    return false;
                L[i * K + i] = sqrt(s);
            } else {
                L[i * K + j] = s / L[j * K + j];
            }
        }
    return true;
}

// w'w for w = L^-1 u (forward substitution; w overwrites the work array),
// and log det(L L') = 2 sum log L_ii added to logdet.
template <class R, class U>
R whitened_square(const R *L, const U *u, int K, R *w, R &logdet)
{
    R q(0.0);
    for (int i = 0; i < K; ++i) {
        const R s = R(u[i]) - dot(L + i * K, w, i);
        w[i] = s / L[i * K + i];
        q += w[i] * w[i];
        logdet += 2.0 * log(L[i * K + i]);
    }
    return q;
}

}  // namespace mv

#endif
