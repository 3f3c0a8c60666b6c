// Generalised error distribution, standardised to unit variance: shape nu
// (2 the normal, below 2 heavier tails), density
// nu / (lambda 2^(1 + 1/nu) Gamma(1/nu)) exp(-|z / lambda|^nu / 2).
#ifndef VOLK_ENGINE_DISTRIBUTION_GED_H
#define VOLK_ENGINE_DISTRIBUTION_GED_H

#include "base.h"

namespace eng::distribution {

struct Ged : Base {
    static constexpr int shapes = 1;
    static const char *outside(const double *shape)
    {
        return shape[0] > 0.0 ? nullptr : "The GED's nu must be positive.";
    }
    static void bounds(double *lower, double *upper)
    {
        lower[0] = 0.25;
        upper[0] = 20.0;
    }
    static void start(double *shape) { shape[0] = 1.5; }
    // Tails exp(-|z / lambda|^nu / 2): E exp(c |z|) is finite for nu above
    // 1, and at 1 for c below 1 / (2 lambda).
    static bool exponential_moment(const double *shape, double c, int)
    {
        const double nu = shape[0];
        return nu > 1.0 || (nu == 1.0 && c < 0.5 * crm::exp(-log_lambda(nu)));
    }

    // log lambda, lambda^2 = 2^(-2/nu) Gamma(1/nu) / Gamma(3/nu)
    template <class R>
    static R log_lambda(const R &nu)
    {
        return 0.5 * (-2.0 / nu * crm::log(2.0) + log_gamma(1.0 / nu) - log_gamma(3.0 / nu));
    }

    // E|z|^d = lambda^d 2^(d/nu) Gamma((d + 1) / nu) / Gamma(1 / nu)
    template <class R>
    static R abs_moment(const R *shape, const R &d)
    {
        const R nu = shape[0];
        return exp(d * log_lambda(nu) + d / nu * crm::log(2.0) + log_gamma((d + 1.0) / nu) - log_gamma(1.0 / nu));
    }

    template <class R>
    struct Density {
        R nu, k0, k1;  // k1 = 1 / lambda
        explicit Density(const R *shape) : nu(shape[0])
        {
            const R loglam = log_lambda(nu);
            k0 = log(nu) - loglam - (1.0 + 1.0 / nu) * crm::log(2.0) - log_gamma(1.0 / nu);
            k1 = exp(-loglam);
        }
        R at(const R &, const R &e2, const R &h) const
        {
            // |z / lambda|^nu = (z^2 / lambda^2)^(nu / 2)
            const R u = e2 / h * kern::sq(k1);
            return (value(u) > 0.0 ? k0 - 0.5 * pow(u, 0.5 * nu) : k0) - 0.5 * log(h);
        }
    };

    // What a skewing takes (skewed.h): log g(w) = logc - tail(w), and
    // k E|w|.
    template <class R>
    struct Halves {
        R nu, logc, k1;  // k1 = 1 / lambda
        explicit Halves(const R *shape) : nu(shape[0])
        {
            const Density<R> d(shape);
            logc = d.k0;
            k1 = d.k1;
        }
        R tail(const R &w) const
        {
            const R u = kern::sq(w) * kern::sq(k1);
            return value(u) > 0.0 ? 0.5 * pow(u, 0.5 * nu) : R(0.0);
        }
        R mean_abs(const R &k) const { return k * abs_moment(&nu, R(1.0)); }
    };

    // |z / lambda|^nu / 2 has the gamma distribution with shape 1 / nu:
    // z = lambda (2 g)^(1/nu) with a sign of even odds.
    struct Draw {
        double inv_nu, lambda;
        explicit Draw(const double *shape) : inv_nu(1.0 / shape[0]), lambda(crm::exp(log_lambda(shape[0]))) {}
        double operator()(random::Stream &s) const
        {
            const double r = lambda * crm::pow(2.0 * s.gamma(inv_nu), inv_nu);
            return s.uniform() < 0.5 ? -r : r;
        }
    };
};

}  // namespace eng::distribution

#endif
