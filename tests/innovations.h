// Standardised errors of each distribution the engine fits, drawn from the
// tests' generator with the C library's functions: for simulations that
// check the engine's numbers (not for results compared across targets).
#ifndef VOLK_TEST_INNOVATIONS_H
#define VOLK_TEST_INNOVATIONS_H

#include <cmath>

#include "calls.h"
#include "engine_setup.h"

namespace th {

inline constexpr double kPi = 3.14159265358979323846;

inline double normal(Rng &g)
{
    const double u1 = 1.0 - g.uniform(0, 1), u2 = g.uniform(0, 1);
    return std::sqrt(-2 * std::log(u1)) * std::cos(2 * kPi * u2);
}

// Gamma(k, 1) by Marsaglia and Tsang's method (k < 1 by boosting).
inline double gamma_variate(Rng &g, double k)
{
    if (k < 1)
        return gamma_variate(g, k + 1) * std::pow(1.0 - g.uniform(0, 1), 1 / k);
    const double d = k - 1.0 / 3, c = 1 / std::sqrt(9 * d);
    while (true) {
        double x, v;
        do {
            x = normal(g);
            v = 1 + c * x;
        } while (v <= 0);
        v = v * v * v;
        const double u = 1.0 - g.uniform(0, 1);
        if (std::log(u) < 0.5 * x * x + d - d * v + d * std::log(v))
            return d * v;
    }
}

// Student's t with unit variance.
inline double student(Rng &g, double nu)
{
    const double chi = 2 * gamma_variate(g, nu / 2);
    return normal(g) / std::sqrt(chi / nu) * std::sqrt((nu - 2) / nu);
}

// A standardised error of each distribution.
inline double innovation(Rng &g, eng::Distribution dist, const double *shape)
{
    switch (dist) {
        case eng::StudentT:
            return student(g, shape[0]);
        case eng::Ged: {
            const double nu = shape[0];
            const double lambda = std::sqrt(std::pow(2.0, -2 / nu) * std::tgamma(1 / nu) / std::tgamma(3 / nu));
            const double z = lambda * std::pow(2 * gamma_variate(g, 1 / nu), 1 / nu);
            return g.uniform(0, 1) < 0.5 ? -z : z;
        }
        case eng::SkewT: {
            const double eta = shape[0], lam = shape[1];
            const double c = std::tgamma((eta + 1) / 2) / (std::sqrt(kPi * (eta - 2)) * std::tgamma(eta / 2));
            const double a = 4 * lam * c * (eta - 2) / (eta - 1), b = std::sqrt(1 + 3 * lam * lam - a * a);
            const double v = std::fabs(student(g, eta));
            return g.uniform(0, 1) < (1 - lam) / 2 ? (-(1 - lam) * v - a) / b : ((1 + lam) * v - a) / b;
        }
        default:
            return normal(g);
    }
}

}  // namespace th

#endif
