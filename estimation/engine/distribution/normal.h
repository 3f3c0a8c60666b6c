// Standard normal errors.
#ifndef VOLK_ENGINE_DISTRIBUTION_NORMAL_H
#define VOLK_ENGINE_DISTRIBUTION_NORMAL_H

#include "base.h"

namespace eng::distribution {

struct Normal : Base {
    static constexpr int shapes = 0;
    static const char *outside(const double *) { return nullptr; }

    // E|z|^d = 2^(d/2) Gamma((d + 1) / 2) / sqrt(pi)
    template <class R>
    static R abs_moment(const R *, const R &d)
    {
        return exp(0.5 * d * crm::log(2.0) + log_gamma((d + 1.0) * 0.5)) / kSqrtPi;
    }

    template <class R>
    struct Density {
        explicit Density(const R *) {}
        // log f(e / sqrt(h)) - log(h) / 2, e2 = e^2
        R at(const R &, const R &e2, const R &h) const { return -kLogSqrt2Pi - 0.5 * (e2 / h + log(h)); }
    };

    // The GARCH model's own derivative recursions (garch_gradient.h): in
    // q = e2 / h and r = 1 / h, log f = k0 - q / 2, summed as it is.
    struct Observation {
        static constexpr bool logs = false;
        static constexpr int shapes = 0;
        double k0 = -kLogSqrt2Pi, k1 = 0.0, dk0 = 0.0, d2k0 = 0.0;
        explicit Observation(const double *) {}
        static double direct(double q) { return -0.5 * q; }
        static double factor(double) { return 1.0; }
        [[gnu::always_inline]] static void terms(double q, double r, bool second, bool, ObservationTerms &o)
        {
            o.direct = -0.5 * q;
            o.dlde2 = -0.5 * r;
            o.dldh = 0.5 * r * (q - 1.0);
            if (second) {
                o.lhh = 0.5 * r * r * (1.0 - 2.0 * q);
                o.lhe = 0.5 * r * r;
            }
        }
    };

    // What a skewing takes (skewed.h): log g(w) = logc - tail(w), and
    // k E|w| = k sqrt(2 / pi).
    template <class R>
    struct Halves {
        R logc = R(-kLogSqrt2Pi);
        explicit Halves(const R *) {}
        R tail(const R &w) const { return 0.5 * kern::sq(w); }
        R mean_abs(const R &k) const { return k * 0.79788456080286535588; }
    };

    struct Draw {
        explicit Draw(const double *) {}
        double operator()(random::Stream &s) const { return s.normal(); }
    };
};

}  // namespace eng::distribution

#endif
