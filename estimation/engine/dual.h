// Forward-mode automatic differentiation: a value and its derivatives with
// respect to the parameters, carried through the same arithmetic that
// computes the value.  The engine runs the likelihood once on Dual numbers
// to get the value and the exact gradient (and each observation's score).
#ifndef VOLK_ENGINE_DUAL_H
#define VOLK_ENGINE_DUAL_H

#include <cmath>
#include <limits>

#include "crmath.h"

namespace eng {

// At most this many parameters are differentiated at once.
constexpr int kMaxParams = 32;

// A value and N derivatives.  N is a compile-time count, so that the
// derivative loops unroll; a model with fewer parameters leaves the rest 0.
template <int N>
struct Dual {
    double v;
    double d[N];

    Dual() : v(0.0), d{} {}
    Dual(double x) : v(x), d{} {}  // a constant: every derivative 0
    // Parameter i, with value x.
    static Dual param(double x, int i)
    {
        Dual r(x);
        r.d[i] = 1.0;
        return r;
    }
};

namespace detail {

// A result of value v whose derivatives are ca da + cb db.
template <int N>
inline Dual<N> combine(double v, const Dual<N> &a, double ca, const Dual<N> &b, double cb)
{
    Dual<N> r(v);
    for (int k = 0; k < N; ++k)
        r.d[k] = ca * a.d[k] + cb * b.d[k];
    return r;
}

template <int N>
inline Dual<N> scale(double v, const Dual<N> &a, double c)
{
    Dual<N> r(v);
    for (int k = 0; k < N; ++k)
        r.d[k] = c * a.d[k];
    return r;
}

}  // namespace detail

template <int N>
inline Dual<N> operator+(const Dual<N> &a, const Dual<N> &b)
{
    return detail::combine(a.v + b.v, a, 1.0, b, 1.0);
}
template <int N>
inline Dual<N> operator-(const Dual<N> &a, const Dual<N> &b)
{
    return detail::combine(a.v - b.v, a, 1.0, b, -1.0);
}
template <int N>
inline Dual<N> operator*(const Dual<N> &a, const Dual<N> &b)
{
    return detail::combine(a.v * b.v, a, b.v, b, a.v);
}
template <int N>
inline Dual<N> operator/(const Dual<N> &a, const Dual<N> &b)
{
    const double q = a.v / b.v, inv = 1.0 / b.v;
    return detail::combine(q, a, inv, b, -q * inv);
}
template <int N>
inline Dual<N> operator-(const Dual<N> &a)
{
    return detail::scale(-a.v, a, -1.0);
}
template <int N>
inline Dual<N> operator+(const Dual<N> &a, double b)
{
    Dual<N> r = a;
    r.v += b;
    return r;
}
template <int N>
inline Dual<N> operator+(double a, const Dual<N> &b)
{
    return b + a;
}
template <int N>
inline Dual<N> operator-(const Dual<N> &a, double b)
{
    Dual<N> r = a;
    r.v -= b;
    return r;
}
template <int N>
inline Dual<N> operator-(double a, const Dual<N> &b)
{
    return detail::scale(a - b.v, b, -1.0);
}
template <int N>
inline Dual<N> operator*(const Dual<N> &a, double b)
{
    return detail::scale(a.v * b, a, b);
}
template <int N>
inline Dual<N> operator*(double a, const Dual<N> &b)
{
    return detail::scale(a * b.v, b, a);
}
template <int N>
inline Dual<N> operator/(const Dual<N> &a, double b)
{
    return detail::scale(a.v / b, a, 1.0 / b);
}
template <int N>
inline Dual<N> operator/(double a, const Dual<N> &b)
{
    const double q = a / b.v;
    return detail::scale(q, b, -q * (1.0 / b.v));
}
template <int N>
inline Dual<N> &operator+=(Dual<N> &a, const Dual<N> &b)
{
    a.v += b.v;
    for (int k = 0; k < N; ++k)
        a.d[k] += b.d[k];
    return a;
}
template <int N>
inline Dual<N> &operator-=(Dual<N> &a, const Dual<N> &b)
{
    a.v -= b.v;
    for (int k = 0; k < N; ++k)
        a.d[k] -= b.d[k];
    return a;
}

template <int N>
inline Dual<N> sqrt(const Dual<N> &a)
{
    const double s = std::sqrt(a.v);
    return detail::scale(s, a, 0.5 / s);
}
template <int N>
inline Dual<N> log(const Dual<N> &a)
{
    return detail::scale(crm::log(a.v), a, 1.0 / a.v);
}
template <int N>
inline Dual<N> exp(const Dual<N> &a)
{
    const double e = crm::exp(a.v);
    return detail::scale(e, a, e);
}
template <int N>
inline Dual<N> fabs(const Dual<N> &a)
{
    return a.v < 0 ? -a : a;
}
// a^p for a constant power p.
template <int N>
inline Dual<N> pow(const Dual<N> &a, double p)
{
    const double r = crm::pow(a.v, p);
    return detail::scale(r, a, a.v == 0.0 ? 0.0 : p * r / a.v);
}
// a^b for a >= 0, as exp(b log a): the derivative in b wants log a anyway,
// and exp and log take half the time of pow and log.  The value is within
// a few units in the last place of pow's (the values passes keep pow's).
template <int N>
inline Dual<N> pow(const Dual<N> &a, const Dual<N> &b)
{
    if (!(a.v > 0.0)) {
        const double r = crm::pow(a.v, b.v);
        return detail::combine(r, a, 0.0, b, 0.0);
    }
    const double l = crm::log(a.v), r = crm::exp(b.v * l);
    return detail::combine(r, a, b.v * r / a.v, b, r * l);
}

// The digamma function psi(x) = d/dx log Gamma(x), for x > 0: the
// recurrence up to x >= 6, then the asymptotic series.
inline double digamma(double x)
{
    if (!(x > 0.0) || !std::isfinite(x))  // outside the domain; and the loop below would not end
        return std::numeric_limits<double>::quiet_NaN();
    double r = 0.0;
    while (x < 6.0) {
        r -= 1.0 / x;
        x += 1.0;
    }
    const double f = 1.0 / (x * x);
    return r + crm::log(x) - 0.5 / x -
           f * (1.0 / 12 - f * (1.0 / 120 - f * (1.0 / 252 - f * (1.0 / 240 - f * (1.0 / 132)))));
}

// The trigamma function psi'(x), for x > 0: the recurrence up to x >= 10,
// then the asymptotic series.
inline double trigamma(double x)
{
    if (!(x > 0.0) || !std::isfinite(x))
        return std::numeric_limits<double>::quiet_NaN();
    double r = 0.0;
    while (x < 10.0) {
        r += 1.0 / (x * x);
        x += 1.0;
    }
    const double f = 1.0 / (x * x);
    return r + 1.0 / x + 0.5 * f +
           f / x * (1.0 / 6 - f * (1.0 / 30 - f * (1.0 / 42 - f * (1.0 / 30 - f * (5.0 / 66)))));
}

// log Gamma(x) for x > 0: the recurrence up to x >= 10, then Stirling's
// series.  The C library's lgamma sets a global (signgam): not this one.
inline double log_gamma(double x)
{
    if (!(x > 0.0) || !std::isfinite(x))  // outside the domain; and the loop below would not end
        return std::numeric_limits<double>::quiet_NaN();
    double p = 1.0;
    while (x < 10.0) {
        p *= x;
        x += 1.0;
    }
    const double f = 1.0 / (x * x);
    const double series = (1.0 / 12 - f * (1.0 / 360 - f * (1.0 / 1260 - f * (1.0 / 1680 - f * (1.0 / 1188))))) / x;
    return (x - 0.5) * crm::log(x) - x + 0.91893853320467274178 + series - crm::log(p);
}

template <int N>
inline Dual<N> log_gamma(const Dual<N> &a)
{
    return detail::scale(log_gamma(a.v), a, digamma(a.v));
}

// The same functions on doubles, so that code written for either type
// finds them by the same unqualified names.
inline double sqrt(double x) { return std::sqrt(x); }
inline double log(double x) { return crm::log(x); }
inline double exp(double x) { return crm::exp(x); }
inline double fabs(double x) { return std::fabs(x); }
inline double pow(double a, double p) { return crm::pow(a, p); }

// The value of a double or a Dual, for branches on the value.
// Whether a is the constant 1: no derivative.
template <int N>
inline bool is_one(const Dual<N> &a)
{
    if (a.v != 1.0)
        return false;
    for (int k = 0; k < N; ++k)
        if (a.d[k] != 0.0)
            return false;
    return true;
}

inline double value(double x) { return x; }
template <int N>
inline double value(const Dual<N> &x)
{
    return x.v;
}

}  // namespace eng

#endif
