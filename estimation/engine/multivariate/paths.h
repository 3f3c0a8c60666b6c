// Paths of a multivariate model on from a state, and its variances'
// expected values.  Each path draws from its own stream (key: the seed,
// counter: the path's number), so a path is the same whatever the number
// of paths, and the same bits on every target.  Each step: the variances
// by the crossvarfilter kernel's row, the correlation from its home, K
// draws of the distribution scaled to unit covariance, the residuals
// e = D L z (L the correlation's Cholesky factor).
#ifndef VOLK_ENGINE_MULTIVARIATE_PATHS_H
#define VOLK_ENGINE_MULTIVARIATE_PATHS_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "../check.h"
#include "../random.h"
#include "likelihood.h"

namespace mv {

// Where a path starts: the last P rows of the squared residuals and of
// the variances (P x K each, oldest first, column-major), and for the
// dynamic correlation the target (and with asymmetric news the negative
// parts' target nbar), the last m standardised residuals (m x K, oldest
// first) and the last n Q's (K x K each, oldest first).
struct State {
    const double *x, *h;
    const double *qbar = nullptr, *u = nullptr, *q = nullptr, *nbar = nullptr;
};

// One draw of the distribution, K values of unit variance.
struct Shock {
    Density density;
    double nu;
    void operator()(eng::random::Stream &s, int K, double *z) const
    {
        for (int k = 0; k < K; ++k)
            z[k] = s.normal();
        if (density == StudentT) {
            const double scale = std::sqrt((nu - 2.0) / (2.0 * s.gamma(0.5 * nu)));
            for (int k = 0; k < K; ++k)
                z[k] *= scale;
        }
    }
};

// The variances' stretch of buffer: P rows of the state, then T rows.
inline void open_rows(const Model &md, const State &st, int T, std::vector<double> &x, std::vector<double> &h)
{
    const int K = md.K, P = md.P, M = P + T;
    x.assign(static_cast<size_t>(M) * K, 0.0);
    h.assign(x.size(), 0.0);
    for (int k = 0; k < K; ++k)
        for (int t = 0; t < P; ++t) {
            x[t + static_cast<size_t>(k) * M] = st.x[t + static_cast<size_t>(k) * P];
            h[t + static_cast<size_t>(k) * M] = st.h[t + static_cast<size_t>(k) * P];
        }
}

// E h of the next T steps (T x K): the recursion with each future
// squared residual at its expected value, the variance.
inline void expected_variances(const Model &md, const double *theta, const State &st, int T, double *out)
{
    const int K = md.K, P = md.P, M = P + T;
    std::vector<double> omega(K), A(static_cast<size_t>(P) * K * K), B(A.size()), x, h;
    expand(md, theta, omega.data(), A.data(), B.data());
    open_rows(md, st, T, x, h);
    for (int t = P; t < M; ++t) {
        kern::crossvar::row(x.data(), omega.data(), A.data(), B.data(), t, M, K, P, h.data());
        for (int k = 0; k < K; ++k)
            x[t + static_cast<size_t>(k) * M] = out[t - P + static_cast<size_t>(k) * T] =
                h[t + static_cast<size_t>(k) * M];
    }
}

// Path `path` of T steps: its returns into y (T x K, column-major) and
// its conditional covariances into C (K x K per step).  check() is called
// before the path and every so many steps (about 2^14 K^2 operations
// apart) and may end the call by throwing (a host's interrupt).
template <class Check = eng::NeverStop>
void simulate(const Model &md, const double *theta, const State &st, int T, std::uint64_t seed, std::uint64_t path,
              double *y, double *C, const Check &check = Check())
{
    check();
    const int K = md.K, P = md.P, M = P + T;
    std::vector<double> omega(K), A(static_cast<size_t>(P) * K * K), B(A.size()), x, h, z(K), w(K);
    expand(md, theta, omega.data(), A.data(), B.data());
    open_rows(md, st, T, x, h);
    eng::random::Stream stream(seed, path);
    const Shock shock{md.density, md.density == StudentT ? theta[md.i_shape()] : 0.0};
    // The standardised residuals: m rows of the state, then the path's.
    const int m = md.correlation == Dynamic ? md.m : 0;
    std::vector<double> u(static_cast<size_t>(m + T) * K);
    for (int r = 0; r < m; ++r)
        for (int k = 0; k < K; ++k)
            u[static_cast<size_t>(r) * K + k] = st.u[r + static_cast<size_t>(k) * m];
    // The past Q's, Q_{-1} first, as the dynamic home reads them.
    std::vector<double> q_past;
    for (int j = m > 0 ? md.n - 1 : -1; j >= 0; --j)
        q_past.insert(q_past.end(), st.q + static_cast<size_t>(j) * K * K, st.q + static_cast<size_t>(j + 1) * K * K);
    const int every = std::max(1, eng::kCheckEvery / (K * K));
    auto run = [&](auto r) {
        std::vector<double> Rt(static_cast<size_t>(K) * K);
        for (int t = 0; t < T; ++t) {
            if (t % every == 0)
                check();
            kern::crossvar::row(x.data(), omega.data(), A.data(), B.data(), P + t, M, K, P, h.data());
            const double *L = r.factor(t);
            if (!L) {  // Q's diagonal left the positive numbers: the rest of the path is not defined
                for (int k = 0; k < K; ++k)
                    for (int s = t; s < T; ++s)
                        y[s + static_cast<size_t>(k) * T] = NAN;
                for (size_t i = static_cast<size_t>(t) * K * K; i < static_cast<size_t>(T) * K * K; ++i)
                    C[i] = NAN;
                return;
            }
            r.correlation(Rt.data());
            shock(stream, K, z.data());
            double *ut = u.data() + static_cast<size_t>(m + t) * K;
            for (int i = 0; i < K; ++i) {
                double s = 0.0;
                for (int j = 0; j <= i; ++j)
                    s += L[i * K + j] * z[j];
                ut[i] = s;
                w[i] = std::sqrt(h[P + t + static_cast<size_t>(i) * M]);
            }
            for (int k = 0; k < K; ++k) {
                const double e = w[k] * ut[k];
                x[P + t + static_cast<size_t>(k) * M] = e * e;
                y[t + static_cast<size_t>(k) * T] = (md.mean == ConstantMean ? theta[k] : 0.0) + e;
            }
            double *c = C + static_cast<size_t>(t) * K * K;
            for (int j = 0; j < K; ++j)
                for (int i = 0; i < K; ++i)
                    c[i + j * K] = w[i] * Rt[i + j * K] * w[j];
        }
    };
    if (md.correlation == Dynamic)
        run(DynamicCorrelation::Run<double>(md, theta + md.i_corr(), u.data() + static_cast<size_t>(m) * K, st.qbar,
                                            st.nbar, q_past.data()));
    else
        run(ConstantCorrelation::Run<double>(md, theta + md.i_corr(), u.data(), 0));
}

}  // namespace mv

#endif
