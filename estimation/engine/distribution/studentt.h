// Student's t errors, standardised to unit variance: nu degrees of
// freedom, above 2.
#ifndef VOLK_ENGINE_DISTRIBUTION_STUDENTT_H
#define VOLK_ENGINE_DISTRIBUTION_STUDENTT_H

#include "base.h"

namespace eng::distribution {

struct StudentT : Base {
    static constexpr int shapes = 1;
    static const char *outside(const double *shape)
    {
        return shape[0] > 2.0 ? nullptr : "The t distributions' nu must be above 2.";
    }
    static void bounds(double *lower, double *upper)
    {
        lower[0] = 2.05;
        upper[0] = 300.0;
    }
    static void start(double *shape) { shape[0] = 8.0; }
    static constexpr int moment_limit = 0;  // nu
    // Polynomial tails: E exp(c |z|) is infinite for every c > 0.
    static bool exponential_moment(const double *, double, int) { return false; }

    // E|z|^d = (nu - 2)^(d/2) Gamma((d + 1) / 2) Gamma((nu - d) / 2)
    // / (sqrt(pi) Gamma(nu / 2)), infinite for d >= nu.
    template <class R>
    static R abs_moment(const R *shape, const R &d)
    {
        const R nu = shape[0];
        if (!(value(nu) > value(d)))
            return R(std::numeric_limits<double>::infinity());
        return exp(0.5 * d * log(nu - 2.0) + log_gamma((d + 1.0) * 0.5) + log_gamma((nu - d) * 0.5) -
                   log_gamma(nu * 0.5)) /
               kSqrtPi;
    }

    // The log of the density's constant,
    // log Gamma((nu+1)/2) - log Gamma(nu/2) - log(pi (nu-2)) / 2,
    // and its first and second derivatives in nu (for the GARCH model's
    // exact Hessian).
    template <class R>
    static R log_constant(const R &nu)
    {
        return log_gamma((nu + 1.0) * 0.5) - log_gamma(nu * 0.5) - 0.5 * log(kPi * (nu - 2.0));
    }
    static double log_constant_d1(double nu)
    {
        return 0.5 * digamma((nu + 1.0) * 0.5) - 0.5 * digamma(nu * 0.5) - 0.5 / (nu - 2.0);
    }
    static double log_constant_d2(double nu)
    {
        return 0.25 * trigamma((nu + 1.0) * 0.5) - 0.25 * trigamma(nu * 0.5) + 0.5 / kern::sq(nu - 2.0);
    }

    // log f(z) = k0 - k1 log(1 + z^2 k2), k1 = (nu + 1) / 2, k2 = 1 / (nu - 2)
    template <class R>
    struct Density {
        R k0, k1, k2;
        explicit Density(const R *shape)
                : k0(log_constant(shape[0])), k1((shape[0] + 1.0) * 0.5), k2(1.0 / (shape[0] - 2.0))
        {
        }
        R at(const R &, const R &e2, const R &h) const { return k0 - k1 * log(1.0 + e2 / h * k2) - 0.5 * log(h); }
    };

    // The GARCH model's own derivative recursions (garch_gradient.h): in
    // q = e2 / h and r = 1 / h, log f = k0 - k1 log(w), w = 1 + q k2, the
    // log of w summed apart; the derivatives in h, e2 and nu.
    struct Observation {
        static constexpr bool logs = true;
        static constexpr int shapes = 1;
        double k0, k1, k2, dk0, d2k0;
        explicit Observation(const double *shape)
        {
            const Density<double> density(shape);
            k0 = density.k0;
            k1 = density.k1;
            k2 = density.k2;
            dk0 = log_constant_d1(shape[0]);
            d2k0 = log_constant_d2(shape[0]);
        }
        static double direct(double) { return 0.0; }
        double factor(double q) const { return 1.0 + q * k2; }
        [[gnu::always_inline]] void terms(double q, double r, bool second, bool scores, ObservationTerms &o) const
        {
            const double w = 1.0 + q * k2, rw = 1.0 / w, A = k1 * k2 * rw;
            o.w = w;
            o.dlde2 = -A * r;
            o.dldh = r * (A * q - 0.5);
            o.dshape = k1 * q * k2 * k2 * rw;
            if (scores)
                o.score_shape = dk0 - 0.5 * crm::log(w) + o.dshape;
            if (second) {
                const double B = A * k2 * rw;  // second derivative of -l in u = q
                o.lhh = (B * q * q - 2.0 * A * q + 0.5) * r * r;
                o.lhe = (A - B * q) * r * r;
                o.lee = B * r * r;
                const double lun = -(0.5 * k2 - k1 * k2 * k2) * rw - k1 * k2 * k2 * k2 * q * rw * rw;
                o.lhn = -lun * q * r;
                o.len = lun * r;
                o.lnn = d2k0 + q * k2 * k2 * rw - 2.0 * k1 * q * k2 * k2 * k2 * rw +
                        k1 * q * q * k2 * k2 * k2 * k2 * rw * rw;
            }
        }
    };

    // What a skewing takes (skewed.h): log g(w) = logc - tail(w), and
    // k E|w| = 2 k c (nu - 2) / (nu - 1), c = exp(logc).
    template <class R>
    struct Halves {
        R nu, logc, k1;
        explicit Halves(const R *shape) : nu(shape[0]), logc(log_constant(nu)), k1((nu + 1.0) * 0.5) {}
        R tail(const R &w) const { return k1 * log(1.0 + kern::sq(w) / (nu - 2.0)); }
        R mean_abs(const R &k) const { return 2.0 * k * exp(logc) * (nu - 2.0) / (nu - 1.0); }
    };

    // A normal over the root of a chi-square's share: n sqrt((nu - 2) / c),
    // c = 2 g with g of the gamma distribution with shape nu / 2.
    struct Draw {
        double half_nu, nu2;
        explicit Draw(const double *shape) : half_nu(0.5 * shape[0]), nu2(shape[0] - 2.0) {}
        double operator()(random::Stream &s) const
        {
            const double n = s.normal();
            return n * std::sqrt(nu2 / (2.0 * s.gamma(half_nu)));
        }
    };
};

}  // namespace eng::distribution

#endif
