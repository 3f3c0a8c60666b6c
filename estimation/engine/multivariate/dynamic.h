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
#include <cmath>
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

    // How a fit's R_t moves with one series' standardised residuals, on
    // doubles beside its run (Run<double>): the derivatives of R_t's row
    // k where u's column k moves by du (T), the other columns held.  Only
    // that row and column move: Qbar's and Nbar's entries (i, j) hold
    // only u_i and u_j, and so do Q_t's and R_t's.  So a series' move
    // costs K an observation, not the K^2 of the run.
    struct Tangent {
        int k;
        std::vector<double> dQbar, dNbar;  // row k of each target's derivative
        std::vector<double> dQ;            // n + 1 rows: Q_t's (or R_t's) row k at slot t mod (n + 1)
        std::vector<double> dpast;         // n rows before the sample
        Tangent(const Model &md, const double *u, const double *du, int series, int T)
                : k(series),
                  dQbar(md.K, 0.0),
                  dNbar(md.asymmetric ? md.K : 0, 0.0),
                  dQ(static_cast<size_t>(md.n + 1) * md.K, 0.0)
        {
            const int K = md.K;
            if (!md.target) {
                // Qbar_kj = s_kj / sqrt(s_kk s_jj), s_ij = sum c_i c_j over
                // c = u less its means where centred.
                std::vector<double> mean(K, 0.0), ds(K, 0.0), ss(K, 0.0), cross(K, 0.0);
                double dmean = 0.0;
                if (md.centred) {
                    for (int t = 0; t < T; ++t) {
                        for (int i = 0; i < K; ++i)
                            mean[i] += u[t * K + i];
                        dmean += du[t];
                    }
                    for (int i = 0; i < K; ++i)
                        mean[i] /= T;
                    dmean /= T;
                }
                for (int t = 0; t < T; ++t) {
                    const double dc = du[t] - dmean, ck = u[t * K + k] - mean[k];
                    for (int j = 0; j < K; ++j) {
                        const double c = u[t * K + j] - mean[j];
                        ds[j] += dc * c;
                        ss[j] += c * c;
                        cross[j] += ck * c;
                    }
                }
                for (int j = 0; j < K; ++j)
                    if (j != k)
                        dQbar[j] = (ds[j] - cross[j] * ds[k] / ss[k]) / std::sqrt(ss[k] * ss[j]);
            }
            if (md.asymmetric) {
                // Nbar_kj = N_kj / sqrt(sq_k sq_j), N_ij = sum n_i n_j, sq_i = sum u_i^2.
                std::vector<double> dN(K, 0.0), N(K, 0.0), sq(K, 0.0);
                double dsq = 0.0;
                for (int t = 0; t < T; ++t) {
                    const double nk = negative(u[t * K + k]), dn = u[t * K + k] < 0.0 ? du[t] : 0.0;
                    dsq += 2.0 * u[t * K + k] * du[t];
                    for (int j = 0; j < K; ++j) {
                        const double uj = u[t * K + j];
                        dN[j] += dn * negative(uj);
                        N[j] += nk * negative(uj);
                        sq[j] += uj * uj;
                    }
                }
                for (int j = 0; j < K; ++j) {
                    const double twice = j == k ? 2.0 : 1.0;
                    dNbar[j] = twice * (dN[j] - 0.5 * N[j] * dsq / sq[k]) / std::sqrt(sq[k] * sq[j]);
                }
            }
            for (int j = 0; j < md.n; ++j)
                dpast.insert(dpast.end(), dQbar.begin(), dQbar.end());
        }
        // R_t's row k's derivative into dR (K, dR[k] = 0), after run.step(t).
        void step(const Run<double> &run, int t, const double *du, double *dR)
        {
            const int K = run.K, m = run.m, n = run.n;
            double *dq = dQ.data() + static_cast<size_t>(t % (n + 1)) * K;
            for (int j = 0; j < K; ++j) {
                double s = run.rest * dQbar[j];
                for (int l = 1; l <= m; ++l) {
                    const double *x = t - l < -run.history ? nullptr : run.u + (t - l) * K;
                    const double a = run.a[l - 1];
                    if (!x) {
                        s += a * dQbar[j];
                        if (run.g)
                            s += run.g[l - 1] * dNbar[j];
                        continue;
                    }
                    const double d = du[t - l];
                    s += a * (j == k ? 2.0 * d * x[k] : d * x[j]);
                    if (run.g && x[k] < 0.0)
                        s += run.g[l - 1] * (j == k ? 2.0 * d * x[k] : d * negative(x[j]));
                }
                if (run.g)
                    s -= run.gsum * dNbar[j];
                for (int l = 1; l <= n; ++l)
                    s += run.b[l - 1] * (t - l >= 0 ? dQ.data() + static_cast<size_t>((t - l) % (n + 1)) * K
                                                    : dpast.data() + static_cast<size_t>(l - t - 1) * K)[j];
                dq[j] = s;
            }
            // R_kj = q_kj d_k d_j, d_k = q_kk^-1/2: dd_k / d_k = -dq_kk d_k^2 / 2.
            const double dk = run.d[k], ratio = -0.5 * dq[k] * dk * dk;
            for (int j = 0; j < K; ++j) {
                const double r = j < k ? run.Rt[k * K + j] : run.Rt[j * K + k];
                dR[j] = j == k ? 0.0 : dq[j] * (dk * run.d[j]) + r * ratio;
            }
            if (run.on_R)
                std::copy(dR, dR + K, dq);
        }
    };
};

}  // namespace mv

#endif
