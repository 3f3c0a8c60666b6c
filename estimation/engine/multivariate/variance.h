// The variances' block: omega, and P lags of A (data terms) and B
// (variance terms), run through the crossvarfilter kernel.  Each series'
// variance on its own past alone (the diagonal model: K GARCH(P, P)), or
// on every series' (spillovers).  Every variance stays positive with omega
// above 0 and A, B at least 0; the system is stationary when the spectral
// radius of sum_L (A_L + B_L) is below 1 (for nonnegative matrices, the
// condition on the whole lag polynomial), which for the diagonal model is
// each series' own sum below 1.
#ifndef VOLK_ENGINE_MULTIVARIATE_VARIANCE_H
#define VOLK_ENGINE_MULTIVARIATE_VARIANCE_H

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "model.h"

namespace mv {

constexpr double kStationary = 1.0 - 1e-6;

// The full arrays of the kernel from the parameters: omega (K), A and B
// (P K^2 each, zero where the model has no coefficient).
template <class R>
void expand(const Model &md, const R *theta, R *omega, R *A, R *B)
{
    const int K = md.K, KK = K * K;
    for (int k = 0; k < K; ++k)
        omega[k] = theta[md.i_omega() + k];
    for (int i = 0; i < md.P * KK; ++i)
        A[i] = B[i] = R(0.0);
    for (int L = 0; L < md.P; ++L)
        for (int j = 0; j < md.per_lag(); ++j) {
            A[L * KK + md.cell(j)] = theta[md.i_A() + L * md.per_lag() + j];
            B[L * KK + md.cell(j)] = theta[md.i_B() + L * md.per_lag() + j];
        }
}

// Bounds of omega, A and B, in the fit's units (each series' variance
// near 1): omega in [1e-8, 100] times the series' variance, the
// coefficients in [0, 1].
inline void variance_bounds(const Model &md, const double *var, double *lower, double *upper)
{
    for (int k = 0; k < md.K; ++k) {
        lower[md.i_omega() + k] = 1e-8 * var[k];
        upper[md.i_omega() + k] = 100.0 * var[k];
    }
    for (int i = md.i_A(); i < md.i_corr(); ++i) {
        lower[i] = 0.0;
        upper[i] = 1.0;
    }
}

// The diagonal model's linear rows: series k's own sum <= kStationary.
inline int diagonal_rows(const Model &md) { return md.spillover ? 0 : md.K; }
inline void diagonal_row(const Model &md, int k, double *c, double &b)
{
    for (int L = 0; L < md.P; ++L) {
        c[md.i_A() + L * md.K + k] = 1.0;
        c[md.i_B() + L * md.K + k] = 1.0;
    }
    b = kStationary;
}

// The Perron vector of the nonnegative K x K matrix M + I (row-major; its
// transpose with `transposed`) by the power method, and the spectral
// radius of M: the Collatz-Wielandt bound max_i ((M + I) x)_i / x_i - 1,
// taken when it is within 1e-13 of the lower one (or after 20,000 steps).
// Sums and products alone: the same bits on every target.
inline double perron(const std::vector<double> &M, int K, bool transposed, std::vector<double> &x)
{
    x.assign(K, 1.0);
    std::vector<double> y(K);
    double hi = 0.0;
    for (int step = 0; step < 20000; ++step) {
        double lo = std::numeric_limits<double>::infinity(), sum = 0.0;
        hi = 0.0;
        for (int i = 0; i < K; ++i) {
            double s = x[i];
            for (int j = 0; j < K; ++j)
                s += (transposed ? M[j * K + i] : M[i * K + j]) * x[j];
            y[i] = s;
            sum += s;
            lo = std::min(lo, s / x[i]);
            hi = std::max(hi, s / x[i]);
        }
        for (int i = 0; i < K; ++i)
            x[i] = y[i] / sum;
        if (hi - lo <= 1e-13 * hi)
            break;
    }
    return hi - 1.0;
}

// With spillovers: the spectral radius r of M = sum_L (A_L + B_L), and its
// gradient in the parameters, dr/dM_kl = v_k w_l / v'w with v and w the
// left and right Perron vectors.
inline double spectral_radius(const Model &md, const double *theta, double *gradient)
{
    const int K = md.K, KK = K * K;
    std::vector<double> omega(K), A(md.P * KK), B(md.P * KK), M(KK, 0.0), v, w;
    expand(md, theta, omega.data(), A.data(), B.data());
    for (int L = 0; L < md.P; ++L)
        for (int i = 0; i < KK; ++i)
            M[i] += A[L * KK + i] + B[L * KK + i];
    const double r = perron(M, K, false, w);
    if (gradient) {
        perron(M, K, true, v);
        double vw = 0.0;
        for (int k = 0; k < K; ++k)
            vw += v[k] * w[k];
        for (int i = 0; i < md.count(); ++i)
            gradient[i] = 0.0;
        for (int L = 0; L < md.P; ++L)
            for (int j = 0; j < md.per_lag(); ++j) {
                const int k = md.cell(j) / K, l = md.cell(j) % K;
                gradient[md.i_A() + L * md.per_lag() + j] = gradient[md.i_B() + L * md.per_lag() + j] =
                    v[k] * w[l] / vw;
            }
    }
    return r;
}

}  // namespace mv

#endif
