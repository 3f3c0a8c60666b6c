// The normal inverse Gaussian errors, standardised to mean 0 and unit
// variance, in the shape zeta > 0 and the skew -1 < rho < 1 (fGarch's
// snig; a fit's parameters zeta and skew).  In the usual parametrisation, z = mu + beta V + sqrt(V) n for a
// standard normal n and V inverse Gaussian with mean delta / gamma and
// shape delta^2, gamma = sqrt(alpha^2 - beta^2); mean 0 and variance 1 fix
//   alpha = sqrt(zeta) / (1 - rho^2),  beta = rho alpha,
//   delta = zeta / gamma,  mu = -beta delta / gamma
// (delta gamma = zeta).  Its density is
//   f(z) = alpha delta K1(alpha r) / (pi r) exp(zeta + beta (z - mu)),
// r = sqrt(delta^2 + (z - mu)^2); its tails fall as exp(-(alpha - beta) z)
// on the right and exp(-(alpha + beta) |z|) on the left (times |z|^-3/2).
// Small zeta, heavy tails; large, near the normal; rho above 0 a longer
// right tail.
#ifndef VOLK_ENGINE_DISTRIBUTION_NIG_H
#define VOLK_ENGINE_DISTRIBUTION_NIG_H

#include <cmath>
#include <limits>

#include "base.h"
#include "bessel.h"
#include "quadrature.h"

namespace eng::distribution {

struct Nig : Base, BySides<Nig> {
    static constexpr int shapes = 2;  // zeta, rho
    static const char *outside(const double *shape)
    {
        if (!(shape[0] > 0.0 && shape[0] < std::numeric_limits<double>::infinity()))
            return "The normal inverse Gaussian's zeta must be above 0.";
        return shape[1] > -1.0 && shape[1] < 1.0 ? nullptr
                                                  : "The normal inverse Gaussian's skew must lie between -1 and 1.";
    }
    static void bounds(double *lower, double *upper)
    {
        lower[0] = 0.1;
        upper[0] = 100.0;
        lower[1] = -0.95;
        upper[1] = 0.95;
    }
    static void start(double *shape)
    {
        shape[0] = 1.5;
        shape[1] = 0.0;
    }
    static constexpr bool symmetric = false;

    template <class R>
    struct Standard {
        R alpha, beta, delta, mu;
        explicit Standard(const R *shape)
        {
            const R one_less = 1.0 - shape[1] * shape[1], gamma = sqrt(shape[0]) / sqrt(one_less);
            alpha = sqrt(shape[0]) / one_less;
            beta = shape[1] * alpha;
            delta = shape[0] / gamma;
            mu = -beta * delta / gamma;
        }
        // The decay rate of the side's tail (1 the right, -1 the left).
        R rate(double side) const { return alpha - side * beta; }
    };
    // E[exp(c |z|); side] is finite up to the side's rate (|z|^-3/2 keeps
    // it finite there).
    static bool exponential_moment(const double *shape, double c, int side)
    {
        return c <= Standard<double>(shape).rate(side);
    }

    template <class R>
    struct Density {
        Standard<R> st;
        R k0;
        explicit Density(const R *shape) : st(shape), k0(log(st.alpha * st.delta / kPi) + shape[0]) {}
        // log f(z)
        R standard(const R &z) const
        {
            const R x = z - st.mu, r = sqrt(st.delta * st.delta + x * x), y = st.alpha * r;
            return k0 + log_k1_scaled(y) - y - log(r) + st.beta * x;
        }
        R at(const R &e, const R &, const R &h) const
        {
            const R s = sqrt(h);
            return standard(e / s) - log(s);
        }
    };

    // E[|z|^d; z on the side] by quadrature, z = side k x / (1 - x), k the
    // side's length: its tail's (1 / rate), or where that is shorter, the
    // core's (2, or 4 delta where the peak is narrower), at most 8.
    template <class R>
    static R side_moment(const R *shape, const R &d, double side)
    {
        const Density<R> density(shape);
        const double core = std::fmin(2.0, 4.0 * value(density.st.delta));
        const double k = std::fmin(8.0, std::fmax(core, 1.0 / value(density.st.rate(side))));
        return integrate01<R>([&](double x) {
            const double z = k * (x / (1.0 - x));
            if (!(z > 0.0))
                return R(0.0);
            return exp(d * crm::log(z) + density.standard(R(side * z))) * (k / ((1.0 - x) * (1.0 - x)));
        });
    }

    // V inverse Gaussian (mean m, shape l) from a chi-square(1) draw y: the
    // smaller root of the equation y = l (V - m)^2 / (m^2 V),
    //   V = m / (1 + a + sqrt(a^2 + 2 a)),  a = m y / (2 l),
    // kept with probability m / (m + V), else the larger m^2 / V; then
    // z = mu + beta V + sqrt(V) n.
    struct Draw {
        Standard<double> st;
        double m, l;
        explicit Draw(const double *shape) : st(shape), m(st.delta / (st.alpha * std::sqrt(1.0 - shape[1] * shape[1]))), l(st.delta * st.delta) {}
        double operator()(random::Stream &r) const
        {
            const double n0 = r.normal(), a = m * (n0 * n0) / (2.0 * l);
            double v = m / (1.0 + a + std::sqrt(a * a + 2.0 * a));
            if (r.uniform() * (m + v) > m)
                v = m * m / v;
            return st.mu + st.beta * v + std::sqrt(v) * r.normal();
        }
    };
};

}  // namespace eng::distribution

#endif
