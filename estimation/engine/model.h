// The models the engine fits: a mean model, a variance model on one of the
// variance kernels and a standardised error distribution, with the layout
// of their parameter vector and the log-likelihood as a template on the
// number type (double for values, Dual for values with exact gradients).
#ifndef VOLK_ENGINE_MODEL_H
#define VOLK_ENGINE_MODEL_H

#include <cmath>
#include <limits>
#include <vector>

#include "dual.h"
#include "innovfilter.h"
#include "kernel.h"
#include "linvarfilter.h"
#include "logvarexogfilter.h"
#include "logvarfilter.h"
#include "powvarfilter.h"
#include "riskpremfilter.h"
#include "threshvarfilter.h"

namespace eng {

// Garch, Gjr and Tarch: alpha on the news (squared or absolute
// residuals), gamma on the news of negative days, beta on lagged values.
// Egarch: log-variance with alpha on z, gamma on |z| and beta on lagged log
// variances, z the standardised residual.  Aparch: the power delta of the
// standard deviation, alpha on |e|^delta, gamma on |e|^delta of negative
// days, beta on lagged sd^delta.  Garchm: GARCH with lambda sqrt(h) in the
// mean, and MA terms of the mean's residuals.
enum Variance { Garch = 1, Gjr = 2, Tarch = 3, Egarch = 4, Aparch = 5, Garchm = 6 };
enum Distribution { Normal = 0, StudentT = 1, Ged = 2, SkewT = 3 };
// Arma: a constant, AR lags of the observations and MA lags of the
// residuals.
enum Mean { Zero = 0, Constant = 1, Arma = 2 };

// Shape parameters per distribution.
inline int shape_count(int dist) { return dist == Normal ? 0 : dist == SkewT ? 2 : 1; }

// A model and the layout of its parameters:
//   [mu phi(1..AR) theta(1..MA)] omega alpha(1..P) gamma(1..O) beta(1..Q)
//   [delta or lambda] [shape...]
// where mu is present with a constant or ARMA mean, phi and theta with an
// ARMA mean (theta also in the GARCH-M model), delta with the APARCH model
// when its power is estimated and lambda with the GARCH-M model.  The variance block omega ..
// beta is contiguous, in the order the variance kernels read it.
struct Model {
    int variance = Garch, dist = Normal, mean = Constant;
    int P = 1, O = 0, Q = 1;
    int AR = 0, MA = 0;  // orders of an ARMA mean
    // Regressors, T x k column by column: in the mean (coefficients after
    // mu), and in the log-variance of the EGARCH model (after the betas;
    // with them the news terms are e / h, the exogenous filter's form).
    const double *xm = nullptr, *xv = nullptr;
    int km = 0, kv = 0;
    int T = 0;           // observations; the first AR start the AR terms
    // Presample values on the variance scale: none (the sample mean of the
    // squared residuals, at the current mean parameters), one (for the
    // squared residuals and the variances alike), two (squared residuals,
    // then variances) or three (then the squared residuals of the
    // asymmetric terms, by default half the first).
    int presamples = 0;
    double presample[3] = {0.0, 0.0, 0.0};
    bool stationary = true;  // the persistence stays below 1
    double delta = 0.0;      // the APARCH model's power when fixed; 0: estimated

    int m() const
    {
        const int k = P > O ? (P > Q ? P : Q) : (O > Q ? O : Q);
        return variance == Garchm && MA > k ? MA : k;
    }
    int n_obs() const { return T - AR; }  // observations in the likelihood
    int i_mu() const { return mean != Zero ? 0 : -1; }
    int i_xm() const { return mean != Zero ? 1 : 0; }
    int i_ar() const { return i_xm() + km; }
    int i_ma() const { return i_ar() + AR; }
    int i_omega() const { return i_ma() + MA; }
    int i_alpha() const { return i_omega() + 1; }
    int i_gamma() const { return i_alpha() + P; }
    int i_beta() const { return i_gamma() + O; }
    bool delta_estimated() const { return variance == Aparch && !(delta > 0.0); }
    bool has_extra() const { return delta_estimated() || variance == Garchm; }
    // APARCH's power at th: estimated, or fixed.
    template <class R>
    R power(const R *th) const
    {
        return delta_estimated() ? th[i_delta()] : R(delta);
    }
    int i_xv() const { return i_beta() + Q; }
    int i_extra() const { return i_xv() + kv; }  // delta or lambda, when present
    int i_delta() const { return i_extra(); }
    int i_lambda() const { return i_extra(); }
    int i_shape() const { return i_extra() + (has_extra() ? 1 : 0); }
    int n() const { return i_shape() + shape_count(dist); }
};

// Working storage for one evaluation: m presample entries, then the
// observations; for an ARMA mean the MA presample entries, then the
// observations.  x and y serve the models whose kernels read two series
// or write a second one, u and v the ARMA mean.
template <class R>
struct Work {
    std::vector<R> e, e2, x, y, h, u, v;
    explicit Work(const Model &s)
        : e(s.m() + s.n_obs()), e2(s.m() + s.n_obs()), x(two(s) ? s.m() + s.n_obs() : 0),
          y(two(s) ? s.m() + s.n_obs() : 0), h(s.m() + s.n_obs()), u(arma(s) ? s.MA + s.n_obs() : 0),
          v(arma(s) ? s.MA + s.n_obs() : 0) {}

private:
    static bool two(const Model &s) { return s.variance != Garch && !(s.variance == Egarch && s.kv == 0); }
    static bool arma(const Model &s) { return s.variance != Garchm && (s.AR > 0 || s.MA > 0); }
};

const double kLogSqrt2Pi = 0.91893853320467274178;
const double kPi = 3.14159265358979323846;

// The log-density of a standardised error (zero mean, unit variance) at z,
// with the distribution's constants worked out once per evaluation.
template <class R>
struct Density {
    int dist;
    R k0, k1, k2, k3;  // constants of the density
    R nu, lambda;

    Density(int d, const R *shape) : dist(d)
    {
        if (dist == StudentT) {
            nu = shape[0];
            // log Gamma((nu+1)/2) - log Gamma(nu/2) - log(pi (nu-2)) / 2
            k0 = log_gamma((nu + 1.0) * 0.5) - log_gamma(nu * 0.5) - 0.5 * log(kPi * (nu - 2.0));
            k1 = (nu + 1.0) * 0.5;
            k2 = 1.0 / (nu - 2.0);
        } else if (dist == Ged) {
            nu = shape[0];
            // lambda^2 = 2^(-2/nu) Gamma(1/nu) / Gamma(3/nu)
            const R loglam = 0.5 * (-2.0 / nu * crm::log(2.0) + log_gamma(1.0 / nu) - log_gamma(3.0 / nu));
            k0 = log(nu) - loglam - (1.0 + 1.0 / nu) * crm::log(2.0) - log_gamma(1.0 / nu);
            k1 = exp(-loglam);  // 1 / lambda
        } else if (dist == SkewT) {
            nu = shape[0];
            lambda = shape[1];
            // Hansen (1994): c, a and b of the skewed t.
            const R logc = log_gamma((nu + 1.0) * 0.5) - log_gamma(nu * 0.5) - 0.5 * log(kPi * (nu - 2.0));
            const R c = exp(logc);
            const R a = 4.0 * lambda * c * (nu - 2.0) / (nu - 1.0);
            const R b = sqrt(1.0 + 3.0 * lambda * lambda - a * a);
            k0 = log(b) + logc;
            k1 = (nu + 1.0) * 0.5;
            k2 = a;
            k3 = b;
        }
    }

    // The log-density of the residual e (e2 its square) with variance h:
    // log f(e / sqrt(h)) - log(h) / 2, for the distribution D.
    template <int D>
    R at(const R &e, const R &e2, const R &h) const
    {
        if constexpr (D == StudentT) {
            return k0 - k1 * log(1.0 + e2 / h * k2) - 0.5 * log(h);
        } else if constexpr (D == Ged) {
            // |z / lambda|^nu = (z^2 / lambda^2)^(nu / 2)
            const R u = e2 / h * kern::sq(k1);
            return (value(u) > 0.0 ? k0 - 0.5 * pow(u, 0.5 * nu) : k0) - 0.5 * log(h);
        } else if constexpr (D == SkewT) {
            const R z = e / sqrt(h);
            const R w = (k3 * z + k2) / (value(z) < -value(k2) / value(k3) ? 1.0 - lambda : 1.0 + lambda);
            return k0 - k1 * log(1.0 + kern::sq(w) / (nu - 2.0)) - 0.5 * log(h);
        } else {
            return -kLogSqrt2Pi - 0.5 * (e2 / h + log(h));
        }
    }
};

// The sum of the log-densities of the residuals e[m .. N-1] (squares e2)
// with variances h[m .. N-1], each into each[t - m] when given; NaN where a
// variance is not positive and finite.
template <int D, class R>
R sum_density(const Density<R> &f, const R *e, const R *e2, const R *h, int m, int N, R *each)
{
    R ll(0.0);
    for (int t = m; t < N; ++t) {
        const double hv = value(h[t]);
        if (!(hv > 0.0) || !std::isfinite(hv))
            return R(std::numeric_limits<double>::quiet_NaN());
        const R lt = f.template at<D>(e[t], e2[t], h[t]);
        if (each)
            each[t - m] = lt;
        ll += lt;
    }
    return ll;
}

// The log-likelihood of the T observations y at parameters th; fills w.e
// (residuals) and w.h (variances) from entry m on.  Returns NaN where the
// variance is not positive and finite.  When `each` is given, it receives
// each observation's contribution.
template <class R>
R loglik(const Model &s, const double *y, const R *th, Work<R> &w, R *each = nullptr)
{
    const int m = s.m(), T = s.n_obs(), N = m + T;
    const R mu0 = s.mean != Zero ? th[s.i_mu()] : R(0.0);
    // The mean's level at observation t (of all s.T): mu and the regressors.
    auto level = [&](int t) {
        R v = mu0;
        for (int k = 0; k < s.km; ++k)
            v += th[s.i_xm() + k] * s.xm[t + static_cast<std::ptrdiff_t>(k) * s.T];
        return v;
    };
    if (s.variance == Garchm || (s.AR == 0 && s.MA == 0)) {
        for (int t = 0; t < T; ++t)
            w.e[m + t] = y[t] - level(t);
    } else {
        // The mean's residuals: the observations less the constant and the
        // AR terms, then the MA recursion with zero innovations before the
        // sample.
        const R *phi = th + s.i_ar();
        for (int t = 0; t < T; ++t) {
            R x = y[s.AR + t] - level(s.AR + t);
            for (int i = 0; i < s.AR; ++i)
                x -= phi[i] * y[s.AR + t - 1 - i];
            w.u[s.MA + t] = x;
        }
        R ss(0.0);
        kern::innovfilter(w.u.data(), th + s.i_ma(), s.MA, s.MA + T, w.v.data(), &ss);
        for (int t = 0; t < T; ++t)
            w.e[m + t] = w.v[s.MA + t];
    }
    // The squared residuals, kept for the density.
    std::vector<R> &e2 = w.e2;
    R sum2(0.0);
    for (int t = 0; t < T; ++t) {
        e2[m + t] = kern::sq(w.e[m + t]);
        sum2 += e2[m + t];
    }
    const R back = s.presamples > 0 ? R(s.presample[0]) : sum2 / static_cast<double>(T);
    const R hback = s.presamples > 1 ? R(s.presample[1]) : back;
    const R *var = th + s.i_omega();
    const kern::Filter f(s.P, s.O, s.Q, m, N);
    switch (s.variance) {
    case Garchm: {
        // The kernel filters the mean's residuals and the variances in one
        // pass, from the observations less the constant; before the sample
        // the residuals are 0, and the squared news and the variance the
        // square of the back-cast value.
        for (int t = 0; t < T; ++t)
            w.x[m + t] = y[t] - level(t);
        const R b = sqrt(hback);
        const kern::RiskPremModel<R> model{kern::Filter(s.P, 0, s.Q, m, N), s.MA, th + s.i_ma(), var,
                                           th + s.i_lambda(), th + s.i_alpha(), th + s.i_beta()};
        kern::riskpremfilter(model, w.x.data(), &b, w.y.data(), w.e.data(), w.h.data());
        break;
    }
    case Garch: {
        const R root = sqrt(back);
        for (int t = 0; t < m; ++t)
            w.e[t] = root;
        kern::linvarfilter(f, w.e.data(), var, &hback, w.h.data());
        break;
    }
    case Egarch: {
        // Before the sample: no news (residuals 0), and the variance.
        for (int t = 0; t < m; ++t)
            w.e[t] = R(0.0);
        const R sd = sqrt(hback);
        if (s.kv == 0) {
            kern::logvarfilter(f, w.e.data(), var, &sd, w.h.data());
            break;
        }
        // The regressors' term of each step.
        for (int t = 0; t < T; ++t) {
            R v(0.0);
            for (int k = 0; k < s.kv; ++k)
                v += th[s.i_xv() + k] * s.xv[s.AR + t + static_cast<std::ptrdiff_t>(k) * s.T];
            w.y[m + t] = v;
        }
        kern::logvarexogfilter(f, w.e.data(), var, &sd, w.y.data(), w.h.data());
        break;
    }
    case Aparch: {
        // |e|^delta and the same on negative days, taken here once for the
        // presample's means and the kernel (its data power then 1: the same
        // bits as the kernel's own pow); before the sample each holds the
        // sample mean of its series (with presample values given, the first
        // value, and the third or half the first, as powers of their
        // roots), and the standard deviation the root of the variance's.
        const R d = s.power(th);
        const R root = 1.0 / d, one(1.0);
        R sx(0.0), sy(0.0);
        for (int t = m; t < N; ++t) {
            const R a = fabs(w.e[t]);
            w.x[t] = value(a) > 0.0 ? pow(a, d) : R(0.0);
            w.y[t] = value(w.e[t]) < 0.0 ? w.x[t] : R(0.0);
            sx += w.x[t];
            sy += w.y[t];
        }
        const R px = s.presamples > 0 ? sqrt(back) : pow(sx / static_cast<double>(T), root);
        const R py = s.presamples > 2   ? R(std::sqrt(s.presample[2]))
                     : s.presamples > 0 ? px * std::sqrt(0.5)
                                        : pow(sy / static_cast<double>(T), root);
        const R pxd = pow(px, d), pyd = pow(py, d);
        for (int t = 0; t < m; ++t) {
            w.x[t] = pxd;
            w.y[t] = pyd;
        }
        const R hb = sqrt(hback);
        kern::powvarfilter(f, w.x.data(), w.y.data(), var, &one, &d, &hb, w.h.data());
        for (int t = m; t < N; ++t)
            w.h[t] = kern::sq(w.h[t]);
        break;
    }
    case Gjr:
    case Tarch: {
        // The series the threshold kernel reads: the squared residuals (or
        // their absolute values, for the model of the standard deviation),
        // and the same on the days of negative residuals.  Before the
        // sample each holds its sample mean; with presample values given,
        // the first holds the first value and the second the third value or
        // half the first (their roots for the standard deviation).
        const bool sd = s.variance == Tarch;
        R sx(0.0), sy(0.0);
        for (int t = m; t < N; ++t) {
            w.x[t] = sd ? fabs(w.e[t]) : kern::sq(w.e[t]);
            w.y[t] = value(w.e[t]) < 0.0 ? w.x[t] : R(0.0);
            sx += w.x[t];
            sy += w.y[t];
        }
        const R px = s.presamples > 0 ? (sd ? sqrt(back) : back) : sx / static_cast<double>(T);
        const R py = s.presamples > 2   ? (sd ? R(std::sqrt(s.presample[2])) : R(s.presample[2]))
                     : s.presamples > 0 ? 0.5 * px
                                        : sy / static_cast<double>(T);
        for (int t = 0; t < m; ++t) {
            w.x[t] = px;
            w.y[t] = py;
        }
        const R hb = sd ? sqrt(hback) : hback;
        kern::threshvarfilter(f, w.x.data(), w.y.data(), var, &hb, w.h.data());
        if (sd)
            for (int t = m; t < N; ++t)
                w.h[t] = kern::sq(w.h[t]);
        break;
    }
    }
    const Density<R> density(s.dist, th + s.i_shape());
    const R *e = w.e.data(), *h = w.h.data();
    if (s.variance == Garchm)  // the kernel's residuals
        for (int t = m; t < N; ++t)
            e2[t] = kern::sq(e[t]);
    switch (s.dist) {
    case StudentT:
        return sum_density<StudentT>(density, e, e2.data(), h, m, N, each);
    case Ged:
        return sum_density<Ged>(density, e, e2.data(), h, m, N, each);
    case SkewT:
        return sum_density<SkewT>(density, e, e2.data(), h, m, N, each);
    default:
        return sum_density<Normal>(density, e, e2.data(), h, m, N, each);
    }
}

}  // namespace eng

#endif
