// The log-likelihood of a multivariate model: the residuals, each series'
// variance through the crossvarfilter kernel, the standardised residuals,
// their correlation at each observation from the correlation's home, and
// the joint density from the distribution's home.  A template on the
// number type, as the kernels are: on doubles for a value, on Dual numbers
// for the gradient and each observation's score.
#ifndef VOLK_ENGINE_MULTIVARIATE_LIKELIHOOD_H
#define VOLK_ENGINE_MULTIVARIATE_LIKELIHOOD_H

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

#include "constant.h"
#include "crossvarfilter.h"
#include "density.h"
#include "dynamic.h"
#include "variance.h"

namespace mv {

// Runs `run` with the correlation's and the distribution's homes.
template <class Run>
auto with_homes(const Model &md, Run &&run)
{
    auto with_density = [&](auto corr) {
        return md.density == StudentT ? run(corr, StudentTDensity{}) : run(corr, NormalDensity{});
    };
    return md.correlation == Dynamic ? with_density(DynamicCorrelation{}) : with_density(ConstantCorrelation{});
}

// The data of a fit: y (T x K, column-major) and the values before the
// sample (K, or null: each series' mean squared residual at the current
// means).
struct Data {
    const double *y;
    const double *presample;
};

// What an evaluation may write besides the log-likelihood: the variances
// (T x K, column-major), the correlations (K x K x T, or K x K where
// constant) and the dynamic correlation's last n Q's (K x K n).
struct Outputs {
    double *h = nullptr;
    double *R = nullptr;
    double *Q = nullptr;
};

// The standardised residuals u (T x K, row-major) and, per observation,
// half the sum of the log-variances (and, where asked, each series' sum
// of its log-variances over the observations, K); false where a variance
// is not positive and finite.
template <class R>
bool standardise(const Model &md, const Data &d, const R *theta, std::vector<R> &u, std::vector<R> &half_logh,
                 double *h_out, R *logh_sums = nullptr)
{
    if (logh_sums)
        std::fill(logh_sums, logh_sums + md.K, R(0.0));
    const int K = md.K, T = md.T, P = md.P, M = T + P;
    std::vector<R> x(static_cast<size_t>(M) * K), H(x.size()), back(K);
    std::vector<R> omega(K), A(static_cast<size_t>(P) * K * K), B(A.size());
    for (int k = 0; k < K; ++k) {
        const R mu = md.mean == ConstantMean ? theta[k] : R(0.0);
        R ss(0.0);
        for (int t = 0; t < T; ++t) {
            const R e = d.y[t + static_cast<size_t>(k) * T] - mu;
            u[static_cast<size_t>(t) * K + k] = e;
            x[P + t + static_cast<size_t>(k) * M] = e * e;
            ss += e * e;
        }
        back[k] = d.presample ? R(d.presample[k]) : ss / double(T);
        for (int t = 0; t < P; ++t)
            x[t + static_cast<size_t>(k) * M] = back[k];
    }
    expand(md, theta, omega.data(), A.data(), B.data());
    kern::crossvarfilter(x.data(), omega.data(), A.data(), B.data(), P, M, K, P, back.data(), H.data());
    for (int t = 0; t < T; ++t) {
        R s(0.0);
        for (int k = 0; k < K; ++k) {
            const R &h = H[P + t + static_cast<size_t>(k) * M];
            if (!(value(h) > 0.0) || !std::isfinite(value(h)))
                return false;
            u[static_cast<size_t>(t) * K + k] = u[static_cast<size_t>(t) * K + k] / sqrt(h);
            const R lh = log(h);
            s += lh;
            if (logh_sums)
                logh_sums[k] += lh;
            if (h_out)
                h_out[t + static_cast<size_t>(k) * T] = value(h);
        }
        half_logh[t] = 0.5 * s;
    }
    return true;
}

// One observation's correlation on doubles: R (its lower triangle) factored,
// q = u' R^-1 u and log det R, R^-1's lower triangle in S and z = R^-1 u
// (L, Ti, w: work arrays); false where R is not positive definite.
struct Solved {
    std::vector<double> L, Ti, S, w, z;
    double q = 0.0, logdet = 0.0;
    explicit Solved(int K) : L(static_cast<size_t>(K) * K), Ti(L.size()), S(L.size()), w(K), z(K) {}
    bool solve(const double *R, const double *u, int K)
    {
        if (!factor(R, K))
            return false;
        whiten(u, K);
        return true;
    }
    // R's factor and inverse (or the inverse of a factor given), then u's
    // whitening with them.
    bool factor(const double *R, int K)
    {
        if (!cholesky(R, K, L.data()))
            return false;
        invert(K);
        return true;
    }
    void invert(int K)
    {
        lower_inverse_transposed(L.data(), K, Ti.data());
        inverse_from_factor(Ti.data(), K, S.data());
    }
    void whiten(const double *u, int K)
    {
        q = logdet = 0.0;
        for (int i = 0; i < K; ++i) {
            w[i] = (u[i] - dot(L.data() + i * K, w.data(), i)) / L[i * K + i];
            q += w[i] * w[i];
            logdet += 2.0 * log(L[i * K + i]);
        }
        symmetric_times(S.data(), u, K, z.data());
    }
};

// The dynamic correlation's part on numbers that carry derivatives: each
// R_t factored on doubles, and the derivatives of q = u' R^-1 u and of
// log det R from R_t's and u's own, dq = 2 z' du - z' dR z with
// z = R^-1 u, d log det R = tr(R^-1 dR) (R^-1 from the factor): three
// triangular passes of K^3 / 6 on doubles and K^2 a derivative, in place
// of one factor on Dual numbers (K^3 / 6 products, each of them five on
// doubles with two derivatives, 129 with 64).  u: doubles where the
// variances are held (du = 0), else on R.
template <class R, class U, class Run, class Density>
R correlated_by_trace(const Model &md, const R *theta, const U *u, const R *half_logh, R *lt, const Outputs &out,
                      Run &run, Density density)
{
    constexpr int N = lanes<R>::value;
    const int K = md.K, T = md.T;
    const size_t KK = static_cast<size_t>(K) * K;
    std::vector<double> Rv(KK), uv(K);
    Solved at(K);
    R total(0.0);
    for (int t = 0; t < T; ++t) {
        const R *Rt = run.step(t);
        if (!Rt)
            return R(-std::numeric_limits<double>::infinity());
        for (int i = 0; i < K; ++i)
            for (int j = 0; j <= i; ++j)
                Rv[i * K + j] = value(Rt[i * K + j]);
        const U *ur = u + static_cast<size_t>(t) * K;
        for (int i = 0; i < K; ++i)
            uv[i] = value(ur[i]);
        if (!at.solve(Rv.data(), uv.data(), K))
            return R(-std::numeric_limits<double>::infinity());
        const double q = at.q, logdet = at.logdet, *z = at.z.data(), *S = at.S.data();
        // R_t's unit diagonal carries no derivative: the entries below it.
        R qd(q), ld(logdet);
        for (int k = 0; k < N; ++k) {
            double dq = 0.0, dl = 0.0;
            for (int i = 1; i < K; ++i)
                for (int j = 0; j < i; ++j) {
                    const double dR = Rt[i * K + j].d[k];
                    dq += z[i] * z[j] * dR;
                    dl += S[i * K + j] * dR;
                }
            qd.d[k] = -2.0 * dq;
            ld.d[k] = 2.0 * dl;
        }
        if constexpr (!std::is_same<U, double>::value)
            for (int k = 0; k < N; ++k) {
                double du = 0.0;
                for (int i = 0; i < K; ++i)
                    du += z[i] * ur[i].d[k];
                qd.d[k] += 2.0 * du;
            }
        const R l = density.log_density(theta + md.i_shape(), qd, K) - half_logh[t] - 0.5 * ld;
        if (lt)
            lt[t] = l;
        total += l;
        if (out.R)
            run.correlation(out.R + static_cast<size_t>(t) * K * K);
    }
    if (out.Q)
        run.last(T, out.Q);
    return std::isfinite(value(total)) ? total : R(-std::numeric_limits<double>::infinity());
}

// The constant correlation's part where only its parameters (and nu) carry
// derivatives (u doubles: the variances held) and no observation's own is
// asked: R's factor and inverse on doubles once, each observation's q on
// them, and the derivatives from R's own at the end,
// sum_t dl/dq dq_t = -tr(dR M) with M = sum_t dl/dq z_t z_t', z = R^-1 u,
// and T d log det R = T tr(R^-1 dR): K^2 an observation on doubles in
// place of K^2 / 2 on Dual numbers.  The value's bits are the generic
// path's (the same whitening on the factor's values).
template <class R, class Run, class Density>
R constant_by_trace(const Model &md, const R *theta, const double *u, const R *half_logh, const Outputs &out, Run &run,
                    Density density)
{
    constexpr int N = lanes<R>::value;
    const int K = md.K, T = md.T;
    const size_t KK = static_cast<size_t>(K) * K;
    const R *L = run.factor(0);
    Solved at(K);
    std::vector<double> M(KK, 0.0);
    for (int i = 0; i < K; ++i)
        for (int j = 0; j <= i; ++j)
            at.L[i * K + j] = value(L[i * K + j]);
    at.invert(K);
    const double *S = at.S.data(), *z = at.z.data();
    std::vector<eng::Dual<1>> shape(md.n_shape());
    for (int i = 0; i < md.n_shape(); ++i)
        shape[i] = eng::Dual<1>(value(theta[md.i_shape() + i]));
    R total(0.0);
    for (int t = 0; t < T; ++t) {
        at.whiten(u + static_cast<size_t>(t) * K, K);
        const double q = at.q;
        const R l = density.log_density(theta + md.i_shape(), R(q), K) - half_logh[t] - 0.5 * R(at.logdet);
        total += l;
        const double fq = density.log_density(shape.data(), eng::Dual<1>::param(q, 0), K).d[0];
        for (int i = 1; i < K; ++i)
            for (int j = 0; j < i; ++j)
                M[i * K + j] += fq * z[i] * z[j];
    }
    // R's entries below its unit diagonal, with their derivatives.
    for (int i = 1; i < K; ++i)
        for (int j = 0; j < i; ++j) {
            const R r = dot(L + i * K, L + j * K, j + 1);
            for (int k = 0; k < N; ++k)
                total.d[k] -= 2.0 * (M[i * K + j] + 0.5 * T * S[i * K + j]) * r.d[k];
        }
    if (out.R)
        run.correlation(out.R);
    return std::isfinite(value(total)) ? total : R(-std::numeric_limits<double>::infinity());
}

// The log-likelihood given the standardised residuals u (T x K,
// row-major; U doubles where no derivative flows through them) and half
// the sum of each observation's log-variances: the correlation's and the
// distribution's part.
template <class R, class U>
R correlated(const Model &md, const R *theta, const U *u, const R *half_logh, R *lt, const Outputs &out)
{
    const int K = md.K, T = md.T;
    const R minus_inf(-std::numeric_limits<double>::infinity());
    return with_homes(md, [&](auto corr, auto density) {
        typename decltype(corr)::template Run<R, U> run(md, theta + md.i_corr(), u, T);
        if constexpr (decltype(corr)::dynamic && lanes<R>::value > 0)
            return correlated_by_trace(md, theta, u, half_logh, lt, out, run, density);
        if constexpr (!decltype(corr)::dynamic && lanes<R>::value > 0 && std::is_same<U, double>::value)
            if (!lt)
                return constant_by_trace(md, theta, u, half_logh, out, run, density);
        std::vector<R> w(K);
        R total(0.0);
        for (int t = 0; t < T; ++t) {
            const R *L = run.factor(t);
            if (!L)
                return minus_inf;
            R logdet(0.0);
            const R q = whitened_square(L, u + static_cast<size_t>(t) * K, K, w.data(), logdet);
            const R l = density.log_density(theta + md.i_shape(), q, K) - half_logh[t] - 0.5 * logdet;
            if (lt)
                lt[t] = l;
            total += l;
            if (out.R && (md.correlation == Dynamic || t == 0))
                run.correlation(out.R + static_cast<size_t>(t) * K * K);
        }
        if (out.Q)
            run.last(T, out.Q);
        return std::isfinite(value(total)) ? total : minus_inf;
    });
}

// Runs `run` with the derivative count of a pass: the fewest of a few
// counts that holds `slots` derivatives, at most 64 (more take passes).
template <class Run>
void with_width(int slots, Run &&run)
{
    if (slots <= 2)
        run(std::integral_constant<int, 2>{});
    else if (slots <= 4)
        run(std::integral_constant<int, 4>{});
    else if (slots <= 8)
        run(std::integral_constant<int, 8>{});
    else if (slots <= 16)
        run(std::integral_constant<int, 16>{});
    else if (slots <= 32)
        run(std::integral_constant<int, 32>{});
    else
        run(std::integral_constant<int, 64>{});
}

// How the standardised residuals move with each variance parameter (the
// means' and the variances' own, below the correlation's) of series without
// spillovers, where each such parameter moves its own series' alone: u
// (T x K, row-major) and, for each parameter, its series and that
// column's derivative (T).  One pass on Dual numbers, each lane one kind
// of parameter (the mean, omega, each lag's A and B) of every series at
// once, since no series' parameter reaches another's residuals.
struct Directions {
    std::vector<double> u;
    std::vector<int> series;
    std::vector<double> du;    // T per parameter
    std::vector<double> dlogh;  // per parameter: the derivative of its series' sum of log-variances
};

// Whether each variance parameter moves its own series' residuals alone
// and the correlation's tangents apply: the model's own likelihood (not
// the pairs'), without spillovers, with variance parameters.
inline bool moves_own_series(const Model &md)
{
    return md.composite == FullLikelihood && !md.spillover && md.i_corr() > 0;
}

inline int variance_series(const Model &md, int i)
{
    return i < md.n_mu() ? i : (i - md.i_omega()) % md.K;
}

inline bool directions(const Model &md, const Data &d, const double *theta, Directions &out)
{
    const int K = md.K, T = md.T, nv = md.i_corr(), kinds = nv / K;
    bool ok = false;
    with_width(kinds, [&](auto width) {
        using D = eng::Dual<decltype(width)::value>;
        std::vector<D> th(md.count()), u(static_cast<size_t>(T) * K), half_logh(T), logh(K);
        for (int i = 0; i < md.count(); ++i)
            th[i] = i < nv ? D::param(theta[i], i / K) : D(theta[i]);
        if (!(ok = standardise(md, d, th.data(), u, half_logh, nullptr, logh.data())))
            return;
        out.u.resize(u.size());
        for (size_t c = 0; c < u.size(); ++c)
            out.u[c] = u[c].v;
        out.series.resize(nv);
        out.du.resize(static_cast<size_t>(nv) * T);
        out.dlogh.resize(nv);
        for (int i = 0; i < nv; ++i) {
            const int k = out.series[i] = variance_series(md, i);
            out.dlogh[i] = logh[k].d[i / K];
            for (int t = 0; t < T; ++t)
                out.du[static_cast<size_t>(i) * T + t] = u[static_cast<size_t>(t) * K + k].d[i / K];
        }
    });
    return ok;
}

// The correlation's part of the log-likelihood and its derivative in each
// variance parameter (g, one per parameter of the directions) at theta's
// correlation and distribution parameters, the variances' own terms left
// out (they do not depend on those): the run on doubles, and beside it
// each parameter's tangent (its home's: the dynamic correlation's moves
// R_t in one row, the constant one's not at all):
// dq = 2 z_k du_k - 2 z_k sum_j z_j dR_kj, d log det R = 2 sum_j
// (R^-1)_kj dR_kj, z = R^-1 u.  T K^3 / 2 for the run (K^3 / 2 once for
// the constant correlation) and T K a parameter, where a pass of a
// parameter's own took T K^3 / 2; the cross terms of a two-step fit's
// covariance by differences of it in the correlation's parameters.  -inf
// where the model is not defined.
inline double correlation_gradient(const Model &md, const double *theta, const Directions &dir, double *g)
{
    const int K = md.K, T = md.T, nv = static_cast<int>(dir.series.size());
    const double minus_inf = -std::numeric_limits<double>::infinity();
    std::fill(g, g + nv, 0.0);
    return with_homes(md, [&](auto corr, auto density) {
        using Home = decltype(corr);
        typename Home::template Run<double> run(md, theta + md.i_corr(), dir.u.data(), T);
        std::vector<typename Home::Tangent> tangents;
        tangents.reserve(nv);
        for (int i = 0; i < nv; ++i)
            tangents.emplace_back(md, dir.u.data(), dir.du.data() + static_cast<size_t>(i) * T, dir.series[i], T);
        std::vector<eng::Dual<1>> shape(md.n_shape());
        for (int i = 0; i < md.n_shape(); ++i)
            shape[i] = eng::Dual<1>(theta[md.i_shape() + i]);
        std::vector<double> dR(K);
        Solved at(K);
        double total = 0.0;
        for (int t = 0; t < T; ++t) {
            const double *Rt = run.step(t);
            // (A constant correlation is factored once.)
            if (!Rt || ((Home::dynamic || t == 0) && !at.factor(Rt, K)))
                return minus_inf;
            at.whiten(dir.u.data() + static_cast<size_t>(t) * K, K);
            const double q = at.q, logdet = at.logdet, *z = at.z.data(), *S = at.S.data();
            // d log f / dq at this observation.
            const eng::Dual<1> f = density.log_density(shape.data(), eng::Dual<1>::param(q, 0), K);
            total += f.v - 0.5 * logdet;
            for (int i = 0; i < nv; ++i) {
                const int k = dir.series[i];
                const double du = dir.du[static_cast<size_t>(i) * T + t];
                tangents[i].step(run, t, dir.du.data() + static_cast<size_t>(i) * T, dR.data());
                double zr = 0.0, sr = 0.0;
                for (int j = 0; j < K; ++j) {
                    zr += z[j] * dR[j];
                    sr += (j <= k ? S[k * K + j] : S[j * K + k]) * dR[j];
                }
                g[i] += f.d[0] * (2.0 * z[k] * du - 2.0 * z[k] * zr) - sr;
            }
        }
        return std::isfinite(total) ? total : minus_inf;
    });
}

// The composite likelihood of pairs given the standardised residuals u
// (T x K, row-major): the sum over the pairs (i, i + 1, or every i < j)
// of the bivariate model's correlation part on their two columns, each
// pair with its own target; the variances' terms are left out (the
// composite likelihood estimates the correlation with the variances
// held).  Each observation's term in lt (T, or null): its sum over the
// pairs.  No correlation is written: the model's own likelihood at the
// estimates gives them.
template <class R, class U>
R composite(const Model &md, const R *theta, const U *u, R *lt)
{
    const int K = md.K, T = md.T;
    Model pair = md;
    pair.K = 2;
    pair.composite = FullLikelihood;
    pair.target = nullptr;  // (each pair its own: a given target is refused with pairs)
    // The pair's correlation and shape parameters are the model's: its
    // layout has fewer means and variance terms before them.
    const R *th = theta + (md.i_corr() - pair.i_corr());
    std::vector<U> v(static_cast<size_t>(T) * 2);
    const std::vector<R> none(T, R(0.0));
    std::vector<R> l(lt ? T : 0);
    if (lt)
        std::fill(lt, lt + T, R(0.0));
    R total(0.0);
    for (int i = 0; i + 1 < K; ++i)
        for (int j = i + 1; j < (md.composite == AllPairs ? K : i + 2); ++j) {
            for (int t = 0; t < T; ++t) {
                v[2 * static_cast<size_t>(t)] = u[static_cast<size_t>(t) * K + i];
                v[2 * static_cast<size_t>(t) + 1] = u[static_cast<size_t>(t) * K + j];
            }
            const R c = correlated(pair, th, v.data(), none.data(), lt ? l.data() : nullptr, Outputs{});
            if (!std::isfinite(value(c)))
                return c;
            total += c;
            for (int t = 0; lt && t < T; ++t)
                lt[t] += l[t];
        }
    return total;
}

// The log-likelihood at theta, and each observation's term in lt (T, or
// null).  With variance_held, no derivative flows through the variances:
// they are taken on doubles.  -inf where the model is not defined there.
template <class R>
R loglik(const Model &md, const Data &d, const R *theta, bool variance_held, R *lt, const Outputs &out = {})
{
    const int T = md.T;
    std::vector<R> half_logh(T);
    if (!variance_held) {
        std::vector<R> u(static_cast<size_t>(T) * md.K);
        if (!standardise(md, d, theta, u, half_logh, out.h))
            return R(-std::numeric_limits<double>::infinity());
        if (md.composite != FullLikelihood)
            return composite(md, theta, u.data(), lt);
        return correlated(md, theta, u.data(), half_logh.data(), lt, out);
    }
    std::vector<double> th(md.count()), u(static_cast<size_t>(T) * md.K), hd(T);
    for (int i = 0; i < md.count(); ++i)
        th[i] = value(theta[i]);
    if (!standardise(md, d, th.data(), u, hd, out.h))
        return R(-std::numeric_limits<double>::infinity());
    if (md.composite != FullLikelihood)
        return composite(md, theta, u.data(), lt);
    for (int t = 0; t < T; ++t)
        half_logh[t] = R(hd[t]);
    return correlated(md, theta, u.data(), half_logh.data(), lt, out);
}

}  // namespace mv

#endif
