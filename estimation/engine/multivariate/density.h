// The joint distributions of the standardised residuals, each scaled to
// unit covariance (so that R is their correlation): the log-density of a
// vector whose whitened square is q, less half the log-determinant of its
// covariance.
#ifndef VOLK_ENGINE_MULTIVARIATE_DENSITY_H
#define VOLK_ENGINE_MULTIVARIATE_DENSITY_H

#include "../dual.h"

namespace mv {

struct NormalDensity {
    static constexpr int shapes = 0;
    static void bounds(double *, double *) {}
    // -(K log 2 pi + q) / 2
    template <class R>
    static R log_density(const R *, const R &q, int K)
    {
        return -0.5 * (K * 1.8378770664093454836 + q);
    }
};

// The multivariate t with nu > 2 degrees of freedom:
// log Gamma((nu + K) / 2) - log Gamma(nu / 2) - K log(pi (nu - 2)) / 2
// - (nu + K) log(1 + q / (nu - 2)) / 2.
struct StudentTDensity {
    static constexpr int shapes = 1;
    static void bounds(double *lower, double *upper)
    {
        lower[0] = 2.05;
        upper[0] = 500.0;
    }
    template <class R>
    static R log_density(const R *shape, const R &q, int K)
    {
        using eng::log;
        using eng::log_gamma;
        const R nu = shape[0];
        return log_gamma(0.5 * (nu + double(K))) - log_gamma(0.5 * nu) -
               0.5 * K * log(3.14159265358979323846 * (nu - 2.0)) - 0.5 * (nu + double(K)) * log(1.0 + q / (nu - 2.0));
    }
};

}  // namespace mv

#endif
