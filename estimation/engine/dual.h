// Forward-mode automatic differentiation: a value and its derivatives with
// respect to n parameters, carried through the same arithmetic that
// computes the value.  The engine runs the likelihood once on Dual numbers
// to get the value and the exact gradient (and each observation's score).
#ifndef VOLK_ENGINE_DUAL_H
#define VOLK_ENGINE_DUAL_H

#include <cmath>

namespace eng {

// At most this many parameters are differentiated at once.
constexpr int kMaxParams = 32;

struct Dual {
    double v;
    int n;  // derivatives in use
    double d[kMaxParams];

    Dual() : v(0.0), n(0) {}
    Dual(double x) : v(x), n(0) {}  // a constant: every derivative 0
    // Parameter i of n, with value x.
    static Dual param(double x, int i, int n)
    {
        Dual r(x);
        r.n = n;
        for (int k = 0; k < n; ++k)
            r.d[k] = 0.0;
        r.d[i] = 1.0;
        return r;
    }
    double deriv(int k) const { return k < n ? d[k] : 0.0; }
};

namespace detail {

// r = a op b for values va, vb and derivatives scaled: da * ca + db * cb.
inline Dual combine(double v, const Dual &a, double ca, const Dual &b, double cb)
{
    Dual r(v);
    r.n = a.n > b.n ? a.n : b.n;
    for (int k = 0; k < r.n; ++k)
        r.d[k] = (k < a.n ? ca * a.d[k] : 0.0) + (k < b.n ? cb * b.d[k] : 0.0);
    return r;
}

inline Dual scale(double v, const Dual &a, double c)
{
    Dual r(v);
    r.n = a.n;
    for (int k = 0; k < r.n; ++k)
        r.d[k] = c * a.d[k];
    return r;
}

}  // namespace detail

inline Dual operator+(const Dual &a, const Dual &b) { return detail::combine(a.v + b.v, a, 1.0, b, 1.0); }
inline Dual operator-(const Dual &a, const Dual &b) { return detail::combine(a.v - b.v, a, 1.0, b, -1.0); }
inline Dual operator*(const Dual &a, const Dual &b) { return detail::combine(a.v * b.v, a, b.v, b, a.v); }
inline Dual operator/(const Dual &a, const Dual &b)
{
    const double q = a.v / b.v;
    return detail::combine(q, a, 1.0 / b.v, b, -q / b.v);
}
inline Dual operator-(const Dual &a) { return detail::scale(-a.v, a, -1.0); }
inline Dual operator+(const Dual &a, double b) { return detail::scale(a.v + b, a, 1.0); }
inline Dual operator+(double a, const Dual &b) { return detail::scale(a + b.v, b, 1.0); }
inline Dual operator-(const Dual &a, double b) { return detail::scale(a.v - b, a, 1.0); }
inline Dual operator-(double a, const Dual &b) { return detail::scale(a - b.v, b, -1.0); }
inline Dual operator*(const Dual &a, double b) { return detail::scale(a.v * b, a, b); }
inline Dual operator*(double a, const Dual &b) { return detail::scale(a * b.v, b, a); }
inline Dual operator/(const Dual &a, double b) { return detail::scale(a.v / b, a, 1.0 / b); }
inline Dual operator/(double a, const Dual &b)
{
    const double q = a / b.v;
    return detail::scale(q, b, -q / b.v);
}
inline Dual &operator+=(Dual &a, const Dual &b) { return a = a + b; }
inline Dual &operator-=(Dual &a, const Dual &b) { return a = a - b; }
inline bool operator<(const Dual &a, double b) { return a.v < b; }
inline bool operator>(const Dual &a, double b) { return a.v > b; }

inline Dual sqrt(const Dual &a)
{
    const double s = std::sqrt(a.v);
    return detail::scale(s, a, 0.5 / s);
}
inline Dual log(const Dual &a) { return detail::scale(std::log(a.v), a, 1.0 / a.v); }
inline Dual exp(const Dual &a)
{
    const double e = std::exp(a.v);
    return detail::scale(e, a, e);
}
inline Dual fabs(const Dual &a) { return a.v < 0 ? -a : a; }
// a^p for a constant power p.
inline Dual pow(const Dual &a, double p)
{
    const double r = std::pow(a.v, p);
    return detail::scale(r, a, a.v == 0.0 ? 0.0 : p * r / a.v);
}
// a^b = exp(b log a), for a > 0.
inline Dual pow(const Dual &a, const Dual &b)
{
    const double r = std::pow(a.v, b.v);
    return detail::combine(r, a, a.v == 0.0 ? 0.0 : b.v * r / a.v, b, a.v > 0.0 ? r * std::log(a.v) : 0.0);
}

// The digamma function psi(x) = d/dx log Gamma(x), for x > 0: the
// recurrence up to x >= 6, then the asymptotic series.
inline double digamma(double x)
{
    double r = 0.0;
    while (x < 6.0) {
        r -= 1.0 / x;
        x += 1.0;
    }
    const double f = 1.0 / (x * x);
    return r + std::log(x) - 0.5 / x -
           f * (1.0 / 12 - f * (1.0 / 120 - f * (1.0 / 252 - f * (1.0 / 240 - f * (1.0 / 132)))));
}

// log Gamma(x) for x > 0: the recurrence up to x >= 10, then Stirling's
// series.  The C library's lgamma sets a global (signgam): not this one.
inline double log_gamma(double x)
{
    double p = 1.0;
    while (x < 10.0) {
        p *= x;
        x += 1.0;
    }
    const double f = 1.0 / (x * x);
    const double series = (1.0 / 12 - f * (1.0 / 360 - f * (1.0 / 1260 - f * (1.0 / 1680 - f * (1.0 / 1188))))) / x;
    return (x - 0.5) * std::log(x) - x + 0.91893853320467274178 + series - std::log(p);
}

inline Dual log_gamma(const Dual &a) { return detail::scale(log_gamma(a.v), a, digamma(a.v)); }

// The same functions on doubles, so that code written for either type
// finds them by the same unqualified names.
inline double sqrt(double x) { return std::sqrt(x); }
inline double log(double x) { return std::log(x); }
inline double exp(double x) { return std::exp(x); }
inline double fabs(double x) { return std::fabs(x); }
inline double pow(double a, double p) { return std::pow(a, p); }

// The value of a double or a Dual, for branches on the value.
inline double value(double x) { return x; }
inline double value(const Dual &x) { return x.v; }

}  // namespace eng

#endif
