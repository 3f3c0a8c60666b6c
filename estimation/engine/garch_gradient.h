// The GARCH model's fast path: the log-likelihood, its exact gradient and
// Hessian by the derivative recursions of the variance, in one pass.
#ifndef VOLK_ENGINE_GARCH_GRADIENT_H
#define VOLK_ENGINE_GARCH_GRADIENT_H

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include "distribution/all.h"
#include "gradient.h"
#include "presample.h"

namespace eng {

// The logarithm of a product of positive numbers, kept as a mantissa and
// an exponent so that one logarithm serves a whole series: the sum of the
// logarithms to within the rounding of the sum itself.  Numbers within
// 2^-250 .. 2^250 are multiplied in; the mantissa is scaled by 2^500 back
// into 2^-500 .. 2^500 when it leaves it, which the next number cannot
// take past the range of a double.  Scaling by a power of two is exact, so
// the product's bits do not depend on when it is done.  Numbers outside
// are kept in the room given (as many as it holds) and their logarithms
// added at the end, in order: with no call in it, a pass keeps the sum in
// registers.
class LogSum {
public:
    explicit LogSum(double *room = nullptr, int capacity = 0) : room_(room), capacity_(capacity) {}

    [[gnu::always_inline]] void add(double x)
    {
        if (!(x >= 0x1p-250 && x <= 0x1p250)) {
            if (outside_ < capacity_)
                room_[outside_] = x;
            ++outside_;
            return;
        }
        mant_ *= x;
        if (!(mant_ >= 0x1p-500 && mant_ <= 0x1p500))
            rescale();
    }
    // Whether the room held every number outside: else value() is not the
    // sum.
    bool whole() const { return outside_ <= capacity_; }
    double value() const
    {
        std::uint64_t bits;
        std::memcpy(&bits, &mant_, sizeof bits);
        const std::int64_t e = static_cast<std::int64_t>(bits >> 52) - 1023;  // mant_ in [1, 2) times 2^e
        bits = (bits & 0x000fffffffffffffULL) | 0x3ff0000000000000ULL;
        double mant, rest = 0.0;
        std::memcpy(&mant, &bits, sizeof mant);
        for (int i = 0; i < outside_ && i < capacity_; ++i)
            rest += crm::log(room_[i]);
        return crm::log(mant) + static_cast<double>(exp_ + e) * 0.69314718055994530942 + rest;
    }

private:
    void rescale()
    {
        const bool large = mant_ > 1.0;
        mant_ *= large ? 0x1p-500 : 0x1p500;
        exp_ += large ? 500 : -500;
    }

    double mant_ = 1.0;  // the product is mant_ 2^exp_
    std::int64_t exp_ = 0;
    double *room_;
    int capacity_, outside_ = 0;
};

// f(0), f(1), .. f(N - 1), written out when compiled; each index is an
// std::integral_constant, so f may use it as a constant.
template <class F, int... K>
inline void unrolled(F &f, std::integer_sequence<int, K...>)
{
    (f(std::integral_constant<int, K>{}), ...);
}
template <int N, class F>
inline void unrolled(F &&f)
{
    unrolled(f, std::make_integer_sequence<int, N>{});
}

// GARCH(P, Q) with a constant or zero mean and normal or t errors.  The
// variance's derivatives follow the recursion of the variance itself,
//   dh[t] = direct[t] + sum_j beta_j dh[t-1-j],
// with direct[t] = (sum_i alpha_i de2[t-1-i] for mu, 1 for omega,
// e2[t-1-i] for alpha_i, h[t-1-j] for beta_j), and before the sample the
// derivatives of the back-cast value (the mean of the squared residuals
// depends on mu).  The second derivatives follow the same recursion:
//   d2h[t] = sum_j beta_j d2h[t-1-j] + (dh[t-1-j] in the rows and columns
//            of beta_j) + (de2[t-1-i] at mu, alpha_i) + (sum_i alpha_i
//            d2e2[t-1-i] at mu, mu),
// so the exact Hessian costs one pass too.  Each pass is the value, the
// gradient and, when asked, the scores' outer product or the Hessian.
class GarchGradient : public Gradient {
    // A number with its first and second derivatives in mu.
    struct InMu {
        double v, d = 0.0, dd = 0.0;
        InMu(double value) : v(value) {}
        InMu(double value, double first, double second) : v(value), d(first), dd(second) {}
    };

public:
    static bool serves(const Model &model)
    {
        return model.variance == Garch && model.O == 0 && (model.mean == Zero || model.mean == Constant) &&
               model.km == 0 && model.AR == 0 && model.MA == 0 &&
               with_distribution(model.dist, [](auto home) { return has_observation<decltype(home)>::value; });
    }

    GarchGradient(const Model &model, const double *y)
            : model_(model),
              y_(y),
              m_(model.m()),
              N_(model.m() + model.n_obs()),
              nv_(model.i_beta() + model.Q),
              ring_(ring(model.Q)),
              e_(N_),
              e2_(N_),
              h_(N_),
              outside_(2 * N_),
              dh_(ring_ * nv_),
              d2h_(ring_ * nv_ * (nv_ + 1) / 2)
    {
    }

    double value(const double *params) override { return pass<Value>(params, nullptr, nullptr, nullptr); }

    double eval(const double *params, double *g) override { return pass<Gradient>(params, g, nullptr, nullptr); }

    // GARCH(1, 1)'s points with one mu and one nu (the starting values'
    // grid) run side by side, kLanes at a time: the variances of several
    // points are independent recursions, which the processor then works
    // on together.  Each lane does value()'s arithmetic in its order.
    void values(const double *const *points, int k, double *ll) override
    {
        const int i_mu = model_.mean == Constant ? 0 : -1, i_nu = model_.shapes > 0 ? model_.i_shape() : -1;
        bool together = model_.P == 1 && model_.Q == 1;
        for (int i = 1; i < k && together; ++i)
            together =
                (i_mu < 0 || points[i][i_mu] == points[0][i_mu]) && (i_nu < 0 || points[i][i_nu] == points[0][i_nu]);
        if (!together) {
            Gradient::values(points, k, ll);
            return;
        }
        for (int i = 0; i < k; i += kLanes) {
            const double *lane[kLanes];
            double out[kLanes];
            for (int l = 0; l < kLanes; ++l)
                lane[l] = points[std::min(i + l, k - 1)];
            with_observation([&](auto home) { lanes<typename decltype(home)::Observation>(lane, out); });
            for (int l = 0; l < kLanes && i + l < k; ++l)
                ll[i + l] = out[l];
        }
    }

    bool hessian(const double *params, Eigen::MatrixXd &H, Eigen::MatrixXd *J) override
    {
        const int n = model_.n();
        std::vector<double> g(n), lower(n * (n + 1) / 2, 0.0), outer(J ? lower.size() : 0, 0.0);
        if (!std::isfinite(pass<Second>(params, g.data(), J ? outer.data() : nullptr, lower.data())))
            return false;
        H = unpack(lower);
        if (J)
            *J = unpack(outer);
        return true;
    }

    Eigen::MatrixXd score_outer(const double *params) override
    {
        Eigen::MatrixXd H, J;
        hessian(params, H, &J);
        return J;
    }

private:
    // What a pass works out: the value; with the gradient; and with the
    // scores' outer product or the Hessian.
    enum Mode { Value, Gradient, Second };

    // The GARCH(1, 1) model, the most common, with its orders known when
    // compiled.
    template <int MODE>
    double pass(const double *params, double *g, double *J, double *H)
    {
        double ll = 0.0;
        with_observation([&](auto home) {
            using D = typename decltype(home)::Observation;
            if (model_.P == 1 && model_.Q == 1)
                ll = model_.mean == Constant ? run<1, 1, 1, MODE, D>(params, g, J, H)
                                             : run<1, 1, 0, MODE, D>(params, g, J, H);
            else
                ll = run<0, 0, -1, MODE, D>(params, g, J, H);
        });
        return ll;
    }

    // Whether a distribution's home gives the observation's terms.
    template <class Home, class = void>
    struct has_observation : std::false_type {
    };
    template <class Home>
    struct has_observation<Home, std::void_t<typename Home::Observation>> : std::true_type {
    };
    // f(home) for the model's distribution, one that serves() accepted.
    template <class F>
    void with_observation(F &&f)
    {
        with_distribution(model_.dist, [&](auto home) {
            if constexpr (has_observation<decltype(home)>::value)
                f(home);
        });
    }

    static constexpr int kLanes = 4;

    // The residuals at mu and their squares (e_, e2_), the squares before
    // the sample too (the square root of the presample rule's value,
    // squared, as the likelihood's kernel takes it); the presample values.
    Backcast<double> residuals(double mu)
    {
        const int m = m_, N = N_, T = model_.n_obs();
        double sum2 = 0.0;
        for (int t = m; t < N; ++t) {
            e_[t] = y_[t - m] - mu;
            e2_[t] = kern::sq(e_[t]);
            sum2 += e2_[t];
        }
        const Backcast<double> back = backcast(model_, sum2 / T);
        const double root = std::sqrt(back.news);
        for (int t = 0; t < m; ++t)
            e2_[t] = kern::sq(root);
        return back;
    }

    // value() at kLanes points of GARCH(1, 1) with one mu and one set of
    // shapes; D the distribution's Observation.
    template <class D>
    void lanes(const double *const *points, double *ll)
    {
        const bool mean = model_.mean == Constant;
        const int io = mean ? 1 : 0, m = m_, N = N_, T = model_.n_obs();
        const Backcast<double> back = residuals(mean ? points[0][0] : 0.0);
        const D obs(points[0] + model_.i_shape());
        const double k0 = obs.k0, k1 = obs.k1;
        double omega[kLanes], a[kLanes], b[kLanes], h[kLanes], sum[kLanes];
        bool ok[kLanes];
        // A lane with a number outside LogSum's range is done again by
        // value().
        LogSum logh[kLanes], logw[kLanes];
        for (int l = 0; l < kLanes; ++l) {
            omega[l] = points[l][io];
            a[l] = points[l][io + 1];
            b[l] = points[l][io + 2];
            h[l] = back.variance;
            sum[l] = 0.0;
            ok[l] = true;
        }
        for (int t = m; t < N; ++t) {
            const double before = e2_[t - 1], e2 = e2_[t];
            // Written out lane by lane, so that each lane's numbers stay
            // in registers.
            unrolled<kLanes>([&](auto L) {
                constexpr int l = decltype(L)::value;
                double hs = omega[l];
                hs += a[l] * before;
                hs += b[l] * h[l];
                h[l] = hs;
                ok[l] = ok[l] && hs > 0.0 && hs <= std::numeric_limits<double>::max();
                const double q = e2 * (1.0 / hs);
                logh[l].add(hs);
                if constexpr (D::logs)
                    logw[l].add(obs.factor(q));
                else
                    sum[l] += obs.direct(q);
            });
        }
        for (int l = 0; l < kLanes; ++l) {
            const double lw = D::logs ? logw[l].value() : 0.0;
            sum[l] -= k1 * lw;
            ll[l] = ok[l] ? T * k0 + sum[l] - 0.5 * logh[l].value() : std::numeric_limits<double>::quiet_NaN();
        }
        for (int l = 0; l < kLanes; ++l)
            if (ok[l] && !(logh[l].whole() && logw[l].whole()))
                ll[l] = value(points[l]);
    }

    // Row k >= column l of a symmetric matrix stored by rows of its lower
    // triangle.
    static int at(int k, int l) { return k >= l ? k * (k + 1) / 2 + l : l * (l + 1) / 2 + k; }

    Eigen::MatrixXd unpack(const std::vector<double> &lower) const
    {
        const int n = model_.n();
        Eigen::MatrixXd M(n, n);
        for (int k = 0; k < n; ++k)
            for (int l = 0; l <= k; ++l)
                M(k, l) = M(l, k) = lower[at(k, l)];
        return M;
    }

    // A pass's start: the residuals at mu and their squares, and the values
    // before the sample with their derivatives in mu (by the presample rule
    // on the mean of the squared residuals), in the rows of the variance's
    // first nv derivatives and, with ns, its second ones.
    Backcast<InMu> presample(double mu, bool mean, int nv, int ns)
    {
        const int m = m_, N = N_, T = model_.n_obs();
        double sum2 = 0.0, sum1 = 0.0;
        for (int t = m; t < N; ++t) {
            e_[t] = y_[t - m] - mu;
            e2_[t] = kern::sq(e_[t]);
            sum2 += e2_[t];
            sum1 += e_[t];
        }
        const Backcast<InMu> back = backcast(model_, InMu(sum2 / T, mean ? -2.0 * sum1 / T : 0.0, mean ? 2.0 : 0.0));
        const double root = std::sqrt(back.news.v);
        for (int t = 0; t < m; ++t) {
            e_[t] = -0.5 * back.news.d;  // so that -2 e is the derivative of the presample square
            e2_[t] = kern::sq(root);
            h_[t] = back.variance.v;
            double *d = &dh_[row(t) * nv];
            for (int k = 0; k < nv; ++k)
                d[k] = 0.0;
            if (mean && nv > 0)
                d[0] = back.variance.d;
            if (ns > 0) {
                double *s2 = &d2h_[row(t) * ns];
                for (int k = 0; k < ns; ++k)
                    s2[k] = 0.0;
                if (mean)
                    s2[0] = back.variance.dd;
            }
        }
        return back;
    }

    // P_, Q_ > 0: the orders known when compiled; MU_ >= 0: whether the
    // mean is estimated, known when compiled; Obs: the distribution's
    // Observation (its terms and derivatives in h and e2).  With J, each observation's score s adds s s' to it; with H,
    // each observation's second derivatives add to it (both lower
    // triangles by rows, n (n + 1) / 2 entries).  The derivatives of the
    // variance are kept for the last ring_ steps only: step t in row
    // t & (ring_ - 1).
    template <int P_, int Q_, int MU_, int MODE, class Obs>
    double run(const double *params, double *g, double *J, double *H)
    {
        constexpr bool D_ = MODE != Value, S_ = MODE == Second;  // S_: H may be asked for
        if constexpr (MODE != Second) {
            J = nullptr;
            H = nullptr;
        }
        const int P = P_ > 0 ? P_ : model_.P, Q = Q_ > 0 ? Q_ : model_.Q;
        const bool mean = MU_ >= 0 ? MU_ == 1 : model_.mean == Constant;
        constexpr int NV = P_ > 0 && MU_ >= 0 ? MU_ + 1 + P_ + Q_ : kMaxParams;
        const int m = m_, N = N_, T = model_.n_obs(), nv = !D_ ? 0 : P_ > 0 && MU_ >= 0 ? NV : nv_,
                  n = P_ > 0 && MU_ >= 0 ? NV + Obs::shapes : model_.n();  // known when compiled where the orders are
        const int ns = nv * (nv + 1) / 2;
        const int io = mean ? 1 : 0, ib = io + 1 + P;  // omega, the first beta
        const double mu = mean ? params[0] : 0.0, omega = params[io];
        const double *a = params + io + 1, *b = a + P;
        const Backcast<InMu> back = presample(mu, mean, nv, S_ && H ? ns : 0);
        // The second derivative in mu of the squared residual t.
        auto d2e2 = [&](int t) { return t >= m ? 2.0 : back.news.dd; };
        // The density's constants (log f = k0 + direct - k1 log(w)).
        constexpr bool shaped = Obs::shapes == 1;
        const Obs obs(params + model_.i_shape());
        const double k0 = obs.k0, k1 = obs.k1, dk0 = obs.dk0;

        // The log-likelihood: the sum of the observations' terms, less half
        // the sum of log(h).
        double ll = 0.0, gnu = 0.0, gmu = 0.0;
        LogSum logh(outside_.data(), N), logw(outside_.data() + N, N);
        double gh[NV] = {};  // sum of dl/dh dh[t]
        double d[NV] = {}, st[kMaxParams];
        // The lags a step reads: kept in registers when the orders are
        // known when compiled, else read from the arrays.
        constexpr bool regs = P_ > 0 && MU_ >= 0;
        constexpr int RP = regs ? P_ : 1, RQ = regs ? Q_ : 1, NS = MODE == Second ? NV * (NV + 1) / 2 : 1;
        double le[RP], le2[RP], lh[RQ], ld[RQ][NV], ls[RQ][regs ? NS : 1], s2[NS];
        if constexpr (regs) {
            for (int i = 0; i < P_; ++i) {
                le[i] = e_[m - 1 - i];
                le2[i] = e2_[m - 1 - i];
            }
            for (int j = 0; j < Q_; ++j) {
                lh[j] = h_[m - 1 - j];
                for (int k = 0; k < nv; ++k)
                    ld[j][k] = dh_[row(m - 1 - j) * nv + k];
                if (S_ && H)
                    for (int c = 0; c < ns; ++c)
                        ls[j][c] = d2h_[row(m - 1 - j) * ns + c];
            }
        }
        for (int t = m; t < N; ++t) {
            auto E = [&](int i) { return regs ? le[i] : e_[t - 1 - i]; };
            auto E2 = [&](int i) { return regs ? le2[i] : e2_[t - 1 - i]; };
            auto Hl = [&](int j) { return regs ? lh[j] : h_[t - 1 - j]; };
            auto D = [&](int j, int k) { return regs ? ld[j][k] : dh_[row(t - 1 - j) * nv + k]; };
            auto S = [&](int j, int c) {
                if constexpr (regs)
                    return ls[j][c];
                else
                    return d2h_[row(t - 1 - j) * ns + c];
            };
            double hs = omega;
            for (int i = 0; i < P; ++i)
                hs += a[i] * E2(i);
            for (int j = 0; j < Q; ++j)
                hs += b[j] * Hl(j);
            const double h = hs;
            if (!(h > 0.0) || !(h <= std::numeric_limits<double>::max()))
                return std::numeric_limits<double>::quiet_NaN();
            // The observation's log-density: its derivatives in h, e2 and
            // nu (second derivatives only with H).
            const double r = 1.0 / h, q = e2_[t] * r;
            logh.add(h);
            distribution::ObservationTerms o;
            obs.terms(q, r, S_ && H, J != nullptr, o);
            if constexpr (Obs::logs)
                logw.add(o.w);
            else
                ll += o.direct;
            const double dldh = o.dldh, dlde2 = o.dlde2;
            if constexpr (shaped) {
                gnu += o.dshape;
                if (J)
                    st[n - 1] = o.score_shape;
            }
            // The variance's derivatives: the direct terms, then the lags.
            auto direct = [&](int k) {
                if (mean && k == 0) {
                    double v = 0.0;
                    for (int i = 0; i < P; ++i)
                        v += a[i] * E(i);
                    return -2.0 * v;
                }
                const int c = k - io;
                return c == 0 ? 1.0 : c <= P ? E2(c - 1) : Hl(c - 1 - P);
            };
            auto derivative = [&](int k) {
                double v = direct(k);
                for (int j = 0; j < Q; ++j)
                    v += b[j] * D(j, k);
                d[k] = v;
                gh[k] += dldh * v;
            };
            if constexpr (regs)
                unrolled<NV>(derivative);
            else
                for (int k = 0; k < nv; ++k)
                    derivative(k);
            int k;
            // The second derivatives, when asked for: with one lag in
            // registers, worked out in place.
            double *s2w = s2;
            if constexpr (regs && Q_ == 1)
                s2w = ls[0];
            if (S_ && H) {
                for (int c = 0; c < ns; ++c) {
                    double v = 0.0;
                    for (int j = 0; j < Q; ++j)
                        v += b[j] * S(j, c);
                    s2w[c] = v;
                }
                for (int j = 0; j < Q; ++j)
                    for (int l = 0; l < nv; ++l)
                        s2w[at(ib + j, l)] += (l == ib + j ? 2.0 : 1.0) * D(j, l);
                if (mean)
                    for (int i = 0; i < P; ++i) {
                        s2w[0] += a[i] * d2e2(t - 1 - i);
                        s2w[at(io + 1 + i, 0)] += -2.0 * E(i);
                    }
                if constexpr (!regs) {
                    std::copy(s2, s2 + ns, &d2h_[row(t) * ns]);
                } else if constexpr (Q_ > 1) {
                    for (int j = Q_ - 1; j > 0; --j)
                        for (int c = 0; c < NS; ++c)
                            ls[j][c] = ls[j - 1][c];
                    for (int c = 0; c < NS; ++c)
                        ls[0][c] = s2[c];
                }
            }
            if constexpr (regs) {
                for (int i = P_ - 1; i > 0; --i) {
                    le[i] = le[i - 1];
                    le2[i] = le2[i - 1];
                }
                le[0] = e_[t];
                le2[0] = e2_[t];
                for (int j = Q_ - 1; j > 0; --j) {
                    lh[j] = lh[j - 1];
                    for (k = 0; k < nv; ++k)
                        ld[j][k] = ld[j - 1][k];
                }
                lh[0] = h;
                for (k = 0; k < nv; ++k)
                    ld[0][k] = d[k];
            } else {
                h_[t] = h;
                for (k = 0; k < nv; ++k)
                    dh_[row(t) * nv + k] = d[k];
            }
            const double de = -2.0 * e_[t];  // d e2 / d mu
            const double dmu = dlde2 * de;
            gmu += dmu;
            if (J) {
                for (k = 0; k < nv; ++k)
                    st[k] = dldh * d[k];
                if (mean)
                    st[0] += dmu;
                for (int c = 0, k = 0; k < n; ++k)
                    for (int l = 0; l <= k; ++l, ++c)
                        J[c] += st[k] * st[l];
            }
            if (S_ && H) {
                // l_hh dh dh' + l_h d2h + l_he (dh de' + de dh') + l_ee de de'
                // + l_e d2e, de and d2e nonzero at mu only.
                if constexpr (regs) {
                    unrolled<NV>([&](auto K) {
                        unrolled<decltype(K)::value + 1>([&](auto L) {
                            constexpr int c = decltype(K)::value * (decltype(K)::value + 1) / 2 + decltype(L)::value;
                            H[c] += o.lhh * d[K] * d[L] + dldh * s2w[c];
                        });
                    });
                } else {
                    for (int c = 0, k = 0; k < nv; ++k)
                        for (int l = 0; l <= k; ++l, ++c)
                            H[c] += o.lhh * d[k] * d[l] + dldh * s2w[c];
                }
                if (mean) {
                    for (k = 0; k < nv; ++k)
                        H[at(k, 0)] += o.lhe * d[k] * de;
                    H[0] += o.lhe * d[0] * de + o.lee * de * de + dlde2 * 2.0;
                }
                if constexpr (shaped) {
                    for (k = 0; k < nv; ++k)
                        H[at(n - 1, k)] += o.lhn * d[k];
                    if (mean)
                        H[at(n - 1, 0)] += o.len * de;
                    H[at(n - 1, n - 1)] += o.lnn;
                }
            }
        }
        const double lw = Obs::logs ? logw.value() : 0.0;
        ll -= k1 * lw;
        if constexpr (D_) {
            for (int k = 0; k < nv; ++k)
                g[k] = gh[k];
            if (mean)
                g[0] += gmu;
            if constexpr (shaped)
                g[n - 1] = T * dk0 - 0.5 * lw + gnu;
        }
        return T * k0 + ll - 0.5 * logh.value();
    }

    const Model &model_;
    const double *y_;
    // The rows kept: a power of two above the order Q.
    static int ring(int Q)
    {
        int r = 1;
        while (r <= Q)
            r *= 2;
        return r;
    }
    int row(int t) const { return t & (ring_ - 1); }

    int m_, N_, nv_, ring_;
    std::vector<double> e_, e2_, h_, outside_, dh_, d2h_;  // outside_: LogSum's room for two sums
};

}  // namespace eng

#endif
