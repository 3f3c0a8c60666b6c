// Engle's dynamic conditional correlation, DCC(m, n), targeted:
//   Q_t = (1 - sum a - sum b) Qbar + sum_i a_i u_{t-i} u_{t-i}' + sum_j b_j Q_{t-j}
//   R_t = diag(Q_t)^-1/2 Q_t diag(Q_t)^-1/2
// with Qbar the uncentred correlation of the standardised residuals u
// (sum u u' scaled to unit diagonal), and
// before the sample u u' and Q at Qbar.  The parameters: a_1 .. a_m, then
// b_1 .. b_n, each at least 0, their sum below 1.  With asymmetric news
// (the asymmetric DCC), the negative parts n = min(u, 0) enter too:
//   Q_t = ... - sum g Nbar + sum_i g_i n_{t-i} n_{t-i}',
// Nbar = sum n n' on Qbar's scale (divided by the same sqrt(sum u_k^2)
// sqrt(sum u_l^2)), n n' at Nbar before the sample; g_1 .. g_m follow the
// b's, each at least 0, and a + b + delta g stays below 1, delta the
// largest root of det(Nbar - delta Qbar) (the constant term then
// positive definite) at the fit's start.  Two conventions of other
// packages: the recursion on the lagged correlations R_{t-j} in place of
// Q_{t-j} (R before the sample at Qbar), and the target centred, the
// sample correlation of u.
#ifndef VOLK_ENGINE_MULTIVARIATE_DYNAMIC_H
#define VOLK_ENGINE_MULTIVARIATE_DYNAMIC_H

#include <algorithm>
#include <vector>

#include "crmath.h"
#include "linalg.h"
#include "model.h"

namespace mv {

struct DynamicCorrelation {
    static constexpr bool dynamic = true;  // a new correlation every observation
    static void bounds(const Model &md, double *lower, double *upper)
    {
        for (int i = 0; i < md.n_corr(); ++i) {
            lower[i] = 0.0;
            upper[i] = 1.0;
        }
    }
    // sum a + sum b (+ delta sum g) <= 1 - 1e-6.
    static int linear_rows(const Model &) { return 1; }
    static void linear_row(const Model &md, int, double *c, double &b)
    {
        for (int i = 0; i < md.n_corr(); ++i)
            c[i] = i < md.m + md.n ? 1.0 : md.asymmetry;
        b = 1.0 - 1e-6;
    }
    // Where every news coefficient (the a's and the g's) is 0, Q_t is the
    // target whatever the b's: the likelihood is flat in them there, and a
    // climb that ends on that ridge may have stopped at a b whose news has
    // a slope below 0 where another b's is above.  The points of the ridge
    // to look from (none off it): b_1 from 0 to 0.999 (1 - 10^-k for k =
    // 0.1, 0.2, .. 3, and 0), the other b's at 0, corr the correlation's
    // parameters.
    static int ridge_points(const Model &md, const double *corr)
    {
        for (int i = 0; i < md.n_corr(); ++i)
            if ((i < md.m || i >= md.m + md.n) && corr[i] > 1e-10)
                return 0;
        return 31;
    }
    static void ridge_point(const Model &md, int k, double *corr)
    {
        for (int j = 0; j < md.n; ++j)
            corr[md.m + j] = 0.0;
        corr[md.m] = k == 0 ? 0.0 : 1.0 - crm::pow(10.0, -0.1 * k);
    }
    // The negative part of a standardised residual.
    template <class U>
    static U negative(const U &x)
    {
        return value(x) < 0.0 ? x : U(0.0);
    }

    // R: the parameters' number type; U: the standardised residuals' (doubles
    // where no derivative flows through them).
    template <class R, class U = R>
    struct Run {
        int K, m, n;
        const R *a, *b, *g;   // g: null without asymmetric news
        const U *u;
        int history = 0;      // rows of u before row 0 that are known
        bool on_R;            // the recursion reads the lagged R's (else the Q's)
        R rest;               // 1 - sum a - sum b
        R gsum;               // sum g
        std::vector<U> Qbar;  // on the residuals' number type
        std::vector<U> Nbar;  // with asymmetric news
        std::vector<R> Q;     // n + 1 matrices, Q_t (or R_t) at slot t mod (n + 1); lower triangles
        std::vector<R> past;  // those before the sample: n matrices, Q_{-1} (or R_{-1}) first
        std::vector<R> Rt, L, d;
        bool good = true;
        // A fit's: Qbar the uncentred correlation of u (T rows; centred
        // where the model says; or the model's given target), Nbar where
        // its news is asymmetric; before the sample, u u' and Q at Qbar.
        Run(const Model &md, const R *theta, const U *u_, int T) : Run(md, theta, u_)
        {
            std::vector<U> mean(K, U(0.0));
            if (md.centred)
                for (int i = 0; i < K; ++i) {
                    for (int t = 0; t < T; ++t)
                        mean[i] += u[t * K + i];
                    mean[i] = mean[i] / double(T);
                }
            for (int i = 0; i < K; ++i)
                for (int j = 0; j <= i; ++j) {
                    U s(0.0);
                    for (int t = 0; t < T; ++t)
                        s += (u[t * K + i] - mean[i]) * (u[t * K + j] - mean[j]);
                    Qbar[i * K + j] = s;
                }
            if (g) {  // on the uncentred scale, whatever the target
                std::vector<U> square(K, U(0.0));
                for (int i = 0; i < K; ++i)
                    for (int t = 0; t < T; ++t)
                        square[i] += u[t * K + i] * u[t * K + i];
                for (int i = 0; i < K; ++i)
                    for (int j = 0; j <= i; ++j) {
                        U s(0.0);
                        for (int t = 0; t < T; ++t)
                            s += negative(u[t * K + i]) * negative(u[t * K + j]);
                        Nbar[i * K + j] = s / sqrt(square[i] * square[j]);
                    }
            }
            for (int i = 0; i < K; ++i)
                for (int j = 0; j < i; ++j)
                    Qbar[i * K + j] = Qbar[i * K + j] / sqrt(Qbar[i * K + i] * Qbar[j * K + j]);
            for (int i = 0; i < K; ++i)
                Qbar[i * K + i] = U(1.0);
            if (md.target)  // given: in place of the residuals'
                for (int i = 0; i < K * K; ++i)
                    Qbar[i] = U(md.target[i]);
            for (int j = 0; j < n; ++j)
                past.insert(past.end(), Qbar.begin(), Qbar.end());
        }
        // A path's, on from a state: the target Qbar (K x K), with
        // asymmetric news Nbar too (K x K), u's last m rows before row 0
        // (u_[-m K] onwards) and the last n Q's, Q_{-1} first (each K x K,
        // row-major).
        Run(const Model &md, const R *theta, const U *u_, const U *qbar, const U *nbar, const R *q_past)
                : Run(md, theta, u_)
        {
            history = m;
            Qbar.assign(qbar, qbar + static_cast<size_t>(K) * K);
            if (g)
                Nbar.assign(nbar, nbar + static_cast<size_t>(K) * K);
            past.assign(q_past, q_past + static_cast<size_t>(n) * K * K);
        }
        Run(const Model &md, const R *theta, const U *u_)
                : K(md.K),
                  m(md.m),
                  n(md.n),
                  a(theta),
                  b(theta + md.m),
                  g(md.asymmetric ? theta + md.m + md.n : nullptr),
                  u(u_),
                  on_R(md.on_correlation),
                  rest(1.0),
                  gsum(0.0),
                  Qbar(static_cast<size_t>(K) * K, U(0.0)),
                  Nbar(md.asymmetric ? static_cast<size_t>(K) * K : 0, U(0.0)),
                  Q(static_cast<size_t>(n + 1) * K * K, R(0.0)),
                  Rt(static_cast<size_t>(K) * K, R(0.0)),
                  L(static_cast<size_t>(K) * K, R(0.0)),
                  d(K)
        {
            for (int i = 0; i < m; ++i)
                rest -= a[i];
            for (int j = 0; j < n; ++j)
                rest -= b[j];
            for (int i = 0; g && i < m; ++i)
                gsum += g[i];
        }
        const R *lagged(int s) const
        {
            if (s >= 0)
                return Q.data() + static_cast<size_t>(s % (n + 1)) * K * K;
            return past.data() + static_cast<size_t>(-s - 1) * K * K;
        }
        // Q_t, R_t and R_t's factor; called for t = 0, 1, ... in turn.
        const R *factor(int t)
        {
            if (!step(t))
                return nullptr;
            good = cholesky(Rt.data(), K, L.data());
            return good ? L.data() : nullptr;
        }
        // Q_t and R_t alone (its lower triangle, row-major); null where Q_t
        // has a diagonal entry not above 0.  Called for t = 0, 1, ... in turn.
        const R *step(int t)
        {
            R *q = Q.data() + static_cast<size_t>(t % (n + 1)) * K * K;
            // Each lag's news (null before what is known: Qbar) and Q.
            const U *news[8];
            const R *lag[8];
            for (int l = 1; l <= m; ++l)
                news[l - 1] = t - l < -history ? nullptr : u + (t - l) * K;
            for (int l = 1; l <= n; ++l)
                lag[l - 1] = lagged(t - l);
            for (int i = 0; i < K; ++i)
                for (int j = 0; j <= i; ++j) {
                    R s = rest * Qbar[i * K + j];
                    for (int l = 0; l < m; ++l)
                        s += news[l] ? a[l] * (news[l][i] * news[l][j]) : a[l] * Qbar[i * K + j];
                    if (g) {
                        s -= gsum * Nbar[i * K + j];
                        for (int l = 0; l < m; ++l)
                            s += news[l] ? g[l] * (negative(news[l][i]) * negative(news[l][j])) : g[l] * Nbar[i * K + j];
                    }
                    for (int l = 0; l < n; ++l)
                        s += b[l] * lag[l][i * K + j];
                    q[i * K + j] = s;
                }
            // R_t = q_ij d_i d_j with d_i = 1 / sqrt(q_ii).
            for (int i = 0; i < K; ++i) {
                if (!(value(q[i * K + i]) > 0.0)) {
                    good = false;
                    return nullptr;
                }
                d[i] = 1.0 / sqrt(q[i * K + i]);
            }
            for (int i = 0; i < K; ++i) {
                for (int j = 0; j < i; ++j)
                    Rt[i * K + j] = q[i * K + j] * (d[i] * d[j]);
                Rt[i * K + i] = R(1.0);
            }
            if (on_R)  // what the next steps read
                std::copy(Rt.begin(), Rt.end(), q);
            return Rt.data();
        }
        bool ok() const { return good; }
        // The last n Q's after factor(T - 1), oldest first, each K x K
        // (column-major, both triangles) into out.
        void last(int T, double *out) const
        {
            for (int j = n; j >= 1; --j, out += K * K)
                for (int i = 0; i < K; ++i)
                    for (int l = 0; l <= i; ++l)
                        out[i + l * K] = out[l + i * K] = value(lagged(T - j)[i * K + l]);
        }
        // R_t (after factor(t)) into out, K x K, doubles.
        void correlation(double *out) const
        {
            for (int i = 0; i < K; ++i)
                for (int j = 0; j <= i; ++j)
                    out[i + j * K] = out[j + i * K] = value(Rt[i * K + j]);
        }
    };
};

}  // namespace mv

#endif
