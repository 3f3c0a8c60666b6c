// FIGARCH(1, d, 1): the variance's fractional memory of the news,
//   (1 - beta L) h(t) = omega + (1 - beta L - (1 - phi L) (1 - L)^d) e(t)^2,
// phi the fit's alpha1 and d its own parameter, 0 <= d <= 1 (d = 0 is
// GARCH(1, 1) with alpha = phi - beta; d = 1 an integrated model).  As an ARCH(inf)
// recursion,
//   h(t) = omega / (1 - beta) + sum_k lambda(k) e(t-k)^2,
// with (1 - L)^d = sum_k delta(k) L^k, delta(0) = 1, delta(k) =
// delta(k-1) (k - 1 - d) / k, and lambda(k) = -psi(k), psi(k) = delta(k) -
// phi delta(k-1) + beta psi(k-1), psi(0) = 1: lambda(1) = phi - beta + d.
// The weights are truncated at kTruncation lags, which the recursion reads
// before the sample too (there the squared residuals are the presample
// value), on the linear variance kernel.  The weights stay at or above 0:
// beta - d <= phi <= (2 - d) / 3 as constraints, the rest of the
// conditions on the weights themselves (the likelihood is undefined where
// one falls below 0).  The persistence is the truncated weights' sum (1 in
// the limit for d > 0), the unconditional variance omega / (1 - beta) over
// one less it.
#ifndef VOLK_ENGINE_VARIANCE_FIGARCH_H
#define VOLK_ENGINE_VARIANCE_FIGARCH_H

#include <limits>
#include <vector>

#include "garch.h"

namespace eng::variance {

struct Figarch : Garch {
    static constexpr int kTruncation = 1000;
    static constexpr int presamples = 1;

    static int own(const Model &) { return 1; }
    static int lags(const Model &) { return kTruncation; }
    static const char *refusal(const Model &model)
    {
        return model.P != 1 || model.Q != 1 ? "The figarch model takes P = 1 and Q = 1." : nullptr;
    }

    // The ARCH(inf) coefficients: omega / (1 - beta), then the
    // kTruncation weights; the constant NaN where a weight is below 0.
    template <class R>
    static void weights(const Model &model, const R *params, R *c)
    {
        const R omega = params[model.i_omega()], phi = params[model.i_alpha()], beta = params[model.i_beta()];
        const R d = params[model.i_own()];
        R delta(1.0), psi(1.0);
        bool negative = false;
        for (int k = 1; k <= kTruncation; ++k) {
            const R previous = delta;
            delta = previous * ((k - 1.0 - d) / k);
            psi = delta - phi * previous + beta * psi;
            c[k] = -psi;
            negative = negative || value(c[k]) < 0.0;
        }
        c[0] = negative ? R(std::numeric_limits<double>::quiet_NaN()) : omega / (1.0 - beta);
    }

    template <class R>
    static void filter(const Model &model, const R *params, const Backcast<R> &back, Work<R> &work)
    {
        std::vector<R> c(kTruncation + 1);
        weights(model, params, c.data());
        linear_filter(model, kTruncation, 0, c.data(), back, work);
    }

    // The weights once for a simulation's steps.
    static void derive(const Model &model, const double *params, Work<double> &work)
    {
        work.derived.resize(kTruncation + 1);
        weights(model, params, work.derived.data());
    }
    static void step(const Model &, const double *, Work<double> &work, int t, int)
    {
        linear_step(kTruncation, 0, work.derived.data(), work, t);
    }

    // E h ahead: the ARCH(inf) recursion's, E e^2 = E h beyond the origin.
    static bool expected_variance(const Model &model, const double *, const Work<double> &work, int s, int H,
                                  double *v)
    {
        linear_forecast_of(model, kTruncation, 0, work.derived.data(), work, s, H, v);
        return true;
    }

    // omega on the scale of the variance; phi, beta and d in [0, 1];
    // beta - d - phi <= 0 and 3 phi + d <= 2.
    static void limits(const Model &model, double var, Limits &limits)
    {
        limits.bound(model.i_omega(), 1e-10 * var, 100.0 * var);
        limits.bound(model.i_alpha(), 0.0, 1.0);
        limits.bound(model.i_beta(), 0.0, 1.0 - 1e-6);
        limits.bound(model.i_own(), 0.0, 1.0);
        Linear first{std::vector<double>(model.n(), 0.0), 0.0};
        first.c[model.i_beta()] = 1.0;
        first.c[model.i_own()] = -1.0;
        first.c[model.i_alpha()] = -1.0;
        limits.linear.push_back(first);
        Linear upper{std::vector<double>(model.n(), 0.0), 2.0};
        upper.c[model.i_alpha()] = 3.0;
        upper.c[model.i_own()] = 1.0;
        limits.linear.push_back(upper);
    }
    // d 0.4, beta at the persistence's distance below 0.9 from 0.5, phi
    // the news above beta - d; omega for the variance's level.
    static void start(const Model &model, double var, double persistence, double news, double *params)
    {
        const double d = 0.4, beta = std::min(0.8, std::max(0.0, 0.5 + (persistence - 0.9)));
        params[model.i_own()] = d;
        params[model.i_beta()] = beta;
        params[model.i_alpha()] = std::max(0.0, beta - d) + news;
        params[model.i_omega()] = var * (1.0 - beta) * std::max(1.0 - persistence_of(model, params, 0.0), 0.01);
    }
    static double persistence_of(const Model &model, const double *params, double)
    {
        std::vector<double> c(kTruncation + 1);
        weights(model, params, c.data());
        double sum = 0.0;
        for (int k = 1; k <= kTruncation; ++k)
            sum += c[k];
        return sum;
    }
    static double unconditional(const Model &model, const double *params, double persistence)
    {
        return persistence < 1.0 ? params[model.i_omega()] / (1.0 - params[model.i_beta()]) / (1.0 - persistence)
                                 : std::numeric_limits<double>::infinity();
    }
};

}  // namespace eng::variance

#endif
