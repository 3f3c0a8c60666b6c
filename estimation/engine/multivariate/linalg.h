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

// L lower triangular with L L' = S; false where S is not positive definite.
template <class R>
bool cholesky(const R *S, int K, R *L)
{
    for (int i = 0; i < K; ++i)
        for (int j = 0; j <= i; ++j) {
            R s = S[i * K + j];
            for (int k = 0; k < j; ++k)
                s -= L[i * K + k] * L[j * K + k];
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
        R s(u[i]);
        for (int k = 0; k < i; ++k)
            s -= L[i * K + k] * w[k];
        w[i] = s / L[i * K + i];
        q += w[i] * w[i];
        logdet += 2.0 * log(L[i * K + i]);
    }
    return q;
}

}  // namespace mv

#endif
