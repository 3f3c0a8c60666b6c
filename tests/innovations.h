// Standardised errors of each distribution the engine fits, their
// densities and draws from the tests' generator, written from the
// definitions with the C library's functions: for simulations and
// likelihoods that check the engine's numbers (not for results compared
// across targets).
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

// Each distribution's log-density of a standardised error and its draws,
// written out from the definitions (tests/reference.h lists them by code).
inline double normal_log_density(double z, const double *) { return -0.5 * std::log(2 * kPi) - 0.5 * z * z; }
inline double normal_draw(Rng &g, const double *) { return normal(g); }

// Student's t scaled to unit variance.
inline double t_log_density(double z, const double *shape)
{
    const double nu = shape[0];
    return std::lgamma((nu + 1) / 2) - std::lgamma(nu / 2) - 0.5 * std::log(kPi * (nu - 2)) -
           (nu + 1) / 2 * std::log(1 + z * z / (nu - 2));
}
inline double t_draw(Rng &g, const double *shape) { return student(g, shape[0]); }

// The generalised error distribution with unit variance.
inline double ged_lambda(double nu)
{
    return std::sqrt(std::pow(2.0, -2.0 / nu) * std::tgamma(1 / nu) / std::tgamma(3 / nu));
}
inline double ged_log_density(double z, const double *shape)
{
    const double nu = shape[0], lambda = ged_lambda(nu);
    return std::log(nu / lambda) - (1 + 1 / nu) * std::log(2.0) - std::lgamma(1 / nu) -
           0.5 * std::pow(std::fabs(z / lambda), nu);
}
inline double ged_draw(Rng &g, const double *shape)
{
    const double nu = shape[0];
    const double z = ged_lambda(nu) * std::pow(2 * gamma_variate(g, 1 / nu), 1 / nu);
    return g.uniform(0, 1) < 0.5 ? -z : z;
}

// Hansen's skewed t: eta degrees of freedom, lambda the skew.
inline void skewt_ab(double eta, double lam, double &c, double &a, double &b)
{
    c = std::tgamma((eta + 1) / 2) / (std::sqrt(kPi * (eta - 2)) * std::tgamma(eta / 2));
    a = 4 * lam * c * (eta - 2) / (eta - 1);
    b = std::sqrt(1 + 3 * lam * lam - a * a);
}
inline double skewt_log_density(double z, const double *shape)
{
    const double eta = shape[0], lam = shape[1];
    double c, a, b;
    skewt_ab(eta, lam, c, a, b);
    const double s = z < -a / b ? 1 - lam : 1 + lam;
    const double w = (b * z + a) / s;
    return std::log(b * c) - (eta + 1) / 2 * std::log(1 + w * w / (eta - 2));
}
inline double skewt_draw(Rng &g, const double *shape)
{
    const double eta = shape[0], lam = shape[1];
    double c, a, b;
    skewt_ab(eta, lam, c, a, b);
    const double v = std::fabs(student(g, eta));
    return g.uniform(0, 1) < (1 - lam) / 2 ? (-(1 - lam) * v - a) / b : ((1 + lam) * v - a) / b;
}

// The two-piece skewing by xi of a unit-variance symmetric density f
// (log f given, m1 = E|w| under it): p(x) = 2 / (xi + 1 / xi) times
// f(x / xi) for x >= 0 and f(x xi) below, whose mean is m1 (xi - 1 / xi)
// and variance (1 - m1^2) (xi^2 + 1 / xi^2) + 2 m1^2 - 1; z is x
// standardised.
struct TwoPiece {
    double xi, m1, mu, sigma;
    TwoPiece(double xi_, double m1_) : xi(xi_), m1(m1_)
    {
        mu = m1 * (xi - 1 / xi);
        sigma = std::sqrt((1 - m1 * m1) * (xi * xi + 1 / (xi * xi)) + 2 * m1 * m1 - 1);
    }
    template <class LogF>
    double log_density(double z, LogF log_f) const
    {
        const double x = mu + sigma * z;
        return std::log(sigma) + std::log(2 / (xi + 1 / xi)) + log_f(x >= 0 ? x / xi : x * xi);
    }
    // |w| drawn from f: on the right, times xi, with probability
    // xi^2 / (1 + xi^2); on the left, over xi, otherwise.
    double draw(Rng &g, double abs_w) const
    {
        const double x = g.uniform(0, 1) < xi * xi / (1 + xi * xi) ? xi * abs_w : -abs_w / xi;
        return (x - mu) / sigma;
    }
};
inline double t_mean_abs(double nu)
{
    return 2 * std::sqrt(nu - 2) * std::tgamma((nu + 1) / 2) / (std::sqrt(kPi) * (nu - 1) * std::tgamma(nu / 2));
}
inline double ged_mean_abs(double nu)
{
    return ged_lambda(nu) * std::pow(2.0, 1 / nu) * std::tgamma(2 / nu) / std::tgamma(1 / nu);
}
inline double snorm_log_density(double z, const double *shape)
{
    return TwoPiece(shape[0], std::sqrt(2 / kPi)).log_density(z, [](double w) { return normal_log_density(w, nullptr); });
}
inline double snorm_draw(Rng &g, const double *shape)
{
    return TwoPiece(shape[0], std::sqrt(2 / kPi)).draw(g, std::fabs(normal(g)));
}
inline double sstd_log_density(double z, const double *shape)
{
    return TwoPiece(shape[1], t_mean_abs(shape[0])).log_density(z, [&](double w) { return t_log_density(w, shape); });
}
inline double sstd_draw(Rng &g, const double *shape)
{
    return TwoPiece(shape[1], t_mean_abs(shape[0])).draw(g, std::fabs(student(g, shape[0])));
}
inline double sged_log_density(double z, const double *shape)
{
    return TwoPiece(shape[1], ged_mean_abs(shape[0])).log_density(z, [&](double w) { return ged_log_density(w, shape); });
}
inline double sged_draw(Rng &g, const double *shape)
{
    return TwoPiece(shape[1], ged_mean_abs(shape[0])).draw(g, std::fabs(ged_draw(g, shape)));
}

// Johnson's SU with gamma = skew and delta = tail: X = sinh((N - gamma) /
// delta) for a standard normal N, standardised by its mean and variance.
struct JohnsonSu {
    double gamma, delta, mean, sd;
    explicit JohnsonSu(const double *shape) : gamma(shape[0]), delta(shape[1])
    {
        const double e = std::exp(1 / (delta * delta));
        mean = -std::sqrt(e) * std::sinh(gamma / delta);
        sd = std::sqrt((e - 1) * (e * std::cosh(2 * gamma / delta) + 1) / 2);
    }
};
inline double jsu_log_density(double z, const double *shape)
{
    const JohnsonSu j(shape);
    const double x = j.mean + j.sd * z, n = j.gamma + j.delta * std::asinh(x);
    return std::log(j.sd * j.delta) - 0.5 * std::log(2 * kPi) - 0.5 * std::log(1 + x * x) - 0.5 * n * n;
}
inline double jsu_draw(Rng &g, const double *shape)
{
    const JohnsonSu j(shape);
    return (std::sinh((normal(g) - j.gamma) / j.delta) - j.mean) / j.sd;
}

// The normal inverse Gaussian in fGarch's (zeta, rho), mean 0 and variance
// 1: alpha = sqrt(zeta) / (1 - rho^2), beta = rho alpha, delta = zeta /
// sqrt(alpha^2 - beta^2), mu = -beta delta^2 / zeta; its density by the
// C++ library's Bessel function, its draws as mu + beta V + sqrt(V) N with
// V inverse Gaussian (mean delta / gamma, shape delta^2) by the roots of
// its chi-square(1) transform.
struct Nig {
    double alpha, beta, delta, mu, gamma;
    explicit Nig(const double *shape)
        : alpha(std::sqrt(shape[0]) / (1 - shape[1] * shape[1])), beta(shape[1] * alpha),
          delta(shape[0] / std::sqrt(alpha * alpha - beta * beta)), mu(-beta * delta * delta / shape[0]),
          gamma(std::sqrt(alpha * alpha - beta * beta))
    {
    }
};
inline double nig_log_density(double z, const double *shape)
{
    const Nig n(shape);
    const double r = std::hypot(n.delta, z - n.mu);
    return std::log(n.alpha * n.delta / (kPi * r) * std::cyl_bessel_k(1.0, n.alpha * r)) + n.delta * n.gamma +
           n.beta * (z - n.mu);
}
inline double nig_draw(Rng &g, const double *shape)
{
    const Nig n(shape);
    const double m = n.delta / n.gamma, l = n.delta * n.delta, x = normal(g), y = x * x;
    const double v1 = m + m * m * y / (2 * l) - m / (2 * l) * std::sqrt(4 * m * l * y + m * m * y * y);
    const double v = g.uniform(0, 1) <= m / (m + v1) ? v1 : m * m / v1;
    return n.mu + n.beta * v + std::sqrt(v) * normal(g);
}

// The generalised hyperbolic skewed t in (nu, b), mean 0 and variance 1:
// delta^2 = (nu - 2)^2 (nu - 4) / ((nu - 2) (nu - 4) + 2 b^2), beta = b /
// delta, mu = -b delta / (nu - 2); its density by the C++ library's
// Bessel function of order (nu + 1) / 2 (Student's t scaled by delta /
// sqrt(nu) at b = 0), its draws as mu + beta W + sqrt(W) N with W = delta^2
// / (2 G), G gamma with shape nu / 2.
struct GhSkewT {
    double nu, delta, beta, mu;
    explicit GhSkewT(const double *shape)
        : nu(shape[0]),
          delta(std::sqrt((nu - 2) * (nu - 2) * (nu - 4) / ((nu - 2) * (nu - 4) + 2 * shape[1] * shape[1]))),
          beta(shape[1] / delta), mu(-shape[1] * delta / (nu - 2))
    {
    }
};
inline double ghst_log_density(double z, const double *shape)
{
    const GhSkewT g(shape);
    const double x = z - g.mu, r = std::hypot(g.delta, x), v = (g.nu + 1) / 2;
    const double front = g.nu * std::log(g.delta) - std::lgamma(g.nu / 2) - 0.5 * std::log(kPi);
    if (g.beta == 0)
        return front + std::lgamma(v) - (g.nu + 1) * std::log(r);
    const double a = std::fabs(g.beta) * r;
    return front + (1 - v) * std::log(2.0) + v * std::log(a) + std::log(std::cyl_bessel_k(v, a)) + g.beta * x -
           (g.nu + 1) * std::log(r);
}
inline double ghst_draw(Rng &g, const double *shape)
{
    const GhSkewT h(shape);
    const double w = h.delta * h.delta / (2 * gamma_variate(g, h.nu / 2));
    return h.mu + h.beta * w + std::sqrt(w) * normal(g);
}

}  // namespace th

#endif
