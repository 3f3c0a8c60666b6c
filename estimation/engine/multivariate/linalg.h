// The small dense steps the correlation models take at every observation,
// on doubles or on numbers that carry derivatives: the Cholesky factor of a
// symmetric matrix and the solve with it.  Matrices are K x K, row-major.
#ifndef VOLK_ENGINE_MULTIVARIATE_LINALG_H
#define VOLK_ENGINE_MULTIVARIATE_LINALG_H

#include "../dual.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

#ifdef __SSE2__
// On doubles, the same four running sums two to a register: the same
// bits as the scalar form, in half the additions' issue slots.
inline double dot(const double *a, const double *b, int n)
{
    __m128d s01 = _mm_setzero_pd(), s23 = _mm_setzero_pd();
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        s01 = _mm_add_pd(s01, _mm_mul_pd(_mm_loadu_pd(a + k), _mm_loadu_pd(b + k)));
        s23 = _mm_add_pd(s23, _mm_mul_pd(_mm_loadu_pd(a + k + 2), _mm_loadu_pd(b + k + 2)));
    }
    double s[4];
    _mm_storeu_pd(s, s01);
    _mm_storeu_pd(s + 2, s23);
    for (; k < n; ++k)
        s[0] += a[k] * b[k];
    return (s[0] + s[1]) + (s[2] + s[3]);
}
#endif

// L lower triangular with L L' = S; false where S is not positive definite.
// Column by column: each entry of a column needs only the columns before
// it, so a column's entries do not wait on one another (row by row each
// waited on its left neighbour's division); the same sums in the same
// order as row by row, so the same bits.
template <class R>
bool cholesky(const R *S, int K, R *L)
{
    for (int j = 0; j < K; ++j) {
        const R s = S[j * K + j] - dot(L + j * K, L + j * K, j);
        if (!(value(s) > 0.0))
            return false;
        L[j * K + j] = sqrt(s);
        for (int i = j + 1; i < K; ++i)
            L[i * K + j] = (S[i * K + j] - dot(L + i * K, L + j * K, j)) / L[j * K + j];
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

// The derivatives a number carries: 0 for a double, N for a Dual<N>.
template <class R>
struct lanes {
    static constexpr int value = 0;
};
template <int N>
struct lanes<eng::Dual<N>> {
    static constexpr int value = N;
};

// The inverse of a lower-triangular L, transposed: T = (L^-1)' (so that
// each column of L^-1 is a contiguous row of T), below the diagonal of
// L^-1 and on it; the rest of T is not written.
// Row by row of L^-1, so that a row's entries need only the rows before it.
inline void lower_inverse_transposed(const double *L, int K, double *T)
{
    for (int i = 0; i < K; ++i) {
        T[i * K + i] = 1.0 / L[i * K + i];
        for (int j = 0; j < i; ++j)
            T[j * K + i] = -dot(L + i * K + j, T + j * K + j, i - j) / L[i * K + i];
    }
}

// The lower triangle of (L L')^-1 from T = (L^-1)': entry (i, j), i >= j,
// is the sum over k >= i of T[i][k] T[j][k].
inline void inverse_from_factor(const double *T, int K, double *S)
{
    for (int i = 0; i < K; ++i)
        for (int j = 0; j <= i; ++j)
            S[i * K + j] = dot(T + i * K + i, T + j * K + i, K - i);
}

// z = S u for a symmetric S given by its lower triangle.
inline void symmetric_times(const double *S, const double *u, int K, double *z)
{
    for (int i = 0; i < K; ++i) {
        double s = 0.0;
        for (int j = 0; j <= i; ++j)
            s += S[i * K + j] * u[j];
        for (int j = i + 1; j < K; ++j)
            s += S[j * K + i] * u[j];
        z[i] = s;
    }
}

}  // namespace mv

#endif
