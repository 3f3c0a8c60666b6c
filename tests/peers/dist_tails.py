#!/usr/bin/env python3
"""The error distributions' quantiles and expected shortfalls far into the
left tail, in 40 significant digits (mpmath): the reference for voldist's
distribution function, quantile and ES down to probability 1e-300.

Quantiles by Newton's steps on log F in log(-z) to 1e-24; the shortfall
E[z | z < q] from each distribution's partial first moment in closed form,
checked against a quadrature of z f(z) where the quadrature holds
(p >= 1e-8).  Each line: dist shape1 shape2 p quantile es (NaN for an
unused shape).

    python3 dist_tails.py > tails.txt

The normal inverse Gaussian's and the generalised hyperbolic skewed t's
quadratures take minutes: their rows are kept in slow_tails.txt beside
this script, written by

    python3 dist_tails.py snig ghst > slow_tails.txt
"""
import sys
from mpmath import mp, mpf, sqrt, log, exp, betainc, gammainc, erfc, quad, inf, pi, loggamma, besselk

mp.dps = 40
PS = ['0.3', '0.05', '0.01', '1e-3', '1e-5', '1e-8', '1e-12', '1e-16', '1e-20', '1e-30', '1e-50', '1e-80',
      '1e-100', '1e-150', '1e-200', '1e-250', '1e-300']
# The normal inverse Gaussian's quadratures are slow: fewer levels; the
# generalised hyperbolic skewed t's hold to 1e-20 (ghst()).
PS_NIG = ['0.05', '1e-3', '1e-8', '1e-20', '1e-50', '1e-100', '1e-300']
PS_GHST = PS_NIG[:4]


def normal():
    F = lambda z: erfc(-z / sqrt(2)) / 2
    f = lambda z: exp(-z * z / 2) / sqrt(2 * pi)
    M = lambda z: -f(z)  # int_-inf^z x f(x) dx
    return F, f, M


def student(nu):
    """Student's t scaled to unit variance."""
    nu = mpf(nu)
    s = sqrt((nu - 2) / nu)
    c = exp(loggamma((nu + 1) / 2) - loggamma(nu / 2)) / sqrt(pi * nu)
    ft = lambda t: c * (1 + t * t / nu) ** (-(nu + 1) / 2)
    F = lambda z: betainc(nu / 2, mpf(1) / 2, 0, nu / (nu + (z / s) ** 2), regularized=True) / 2
    f = lambda z: ft(z / s) / s
    M = lambda z: -s * (nu + (z / s) ** 2) / (nu - 1) * ft(z / s)
    return F, f, M


def ged(nu):
    nu = mpf(nu)
    lam = sqrt(mpf(2) ** (-2 / nu) * exp(loggamma(1 / nu) - loggamma(3 / nu)))
    F = lambda z: gammainc(1 / nu, abs(z / lam) ** nu / 2, inf, regularized=True) / 2
    f = lambda z: nu / (lam * mpf(2) ** (1 + 1 / nu) * exp(loggamma(1 / nu))) * exp(-abs(z / lam) ** nu / 2)
    K = lam * mpf(2) ** (1 / nu - 1) * exp(loggamma(2 / nu) - loggamma(1 / nu))
    M = lambda z: -K * gammainc(2 / nu, abs(z / lam) ** nu / 2, inf, regularized=True)
    return F, f, M


def skewt(nu, skew):
    """Hansen's skewed t, left of its mode: x = b z + a is (1 - skew) w,
    w the unit-variance t."""
    nu, skew = mpf(nu), mpf(skew)
    Ft, ft, Mt = student(nu)
    c = exp(loggamma((nu + 1) / 2) - loggamma(nu / 2)) / sqrt(pi * (nu - 2))
    a = 4 * skew * c * (nu - 2) / (nu - 1)
    b = sqrt(1 + 3 * skew * skew - a * a)
    w = lambda z: (b * z + a) / (1 - skew)
    F = lambda z: (1 - skew) * Ft(w(z))
    f = lambda z: b * ft(w(z))
    M = lambda z: (1 - skew) / b * ((1 - skew) * Mt(w(z)) - a * Ft(w(z)))
    return F, f, M


def normal_mixture(mu, be, density, grid):
    """F(z) = E Phi(c) and E[z; z < q] = E[(mu + beta V) Phi(c) - sqrt(V) phi(c)],
    c = (z - mu - beta V) / sqrt(V), for z = mu + beta V + sqrt(V) n and V of
    the density given, by quadrature on the panels between the points of
    grid(z) where the integrand is within 1e-45 of its largest value."""
    Phi = lambda x: erfc(-x / sqrt(2)) / 2
    phi = lambda x: exp(-x * x / 2) / sqrt(2 * pi)

    def mixture(z, g):
        c = lambda v: (z - mu - be * v) / sqrt(v)
        points = grid(z)
        w = [Phi(c(v)) * density(v) for v in points]
        keep = [v for v, x in zip(points, w) if x > max(w) * mpf(10) ** -45]
        return quad(lambda v: g(v, c(v)) * density(v), [0, keep[0] / 2] + keep + [keep[-1] * 2, inf])

    F = lambda z: mixture(z, lambda v, c: Phi(c))
    M = lambda z: mixture(z, lambda v, c: (mu + be * v) * Phi(c) - sqrt(v) * phi(c))
    return F, M


def nig(zeta, rho):
    """The normal inverse Gaussian of mean 0 and variance 1 in (zeta, rho),
    z = mu + beta V + sqrt(V) n for V inverse Gaussian (mean m = delta /
    gamma, shape delta^2): its density by the Bessel function, its
    distribution function and partial moment as mixtures over V,
    F(z) = E Phi(c), E[z; z < q] = E[(mu + beta V) Phi(c) - sqrt(V) phi(c)],
    c = (z - mu - beta V) / sqrt(V), by quadrature on panels 2^(1/32) wide
    in V where the integrand is within 1e-45 of its largest value."""
    zeta, rho = mpf(zeta), mpf(rho)
    al = sqrt(zeta) / (1 - rho * rho)
    be = rho * al
    ga = sqrt(al * al - be * be)
    de = zeta / ga
    mu = -be * de / ga
    m, lam = de / ga, de * de
    ig = lambda v: sqrt(lam / (2 * pi * v ** 3)) * exp(-lam * (v - m) ** 2 / (2 * m * m * v))

    def f(z):
        r = sqrt(de * de + (z - mu) ** 2)
        return al * de / (pi * r) * besselk(1, al * r) * exp(zeta + be * (z - mu))

    F, M = normal_mixture(mu, be, ig, lambda z: [m * mpf(2) ** (k / mpf(32)) for k in range(-640, 960)])
    return F, f, M


def ghst(nu, b):
    """The generalised hyperbolic skewed t of mean 0 and variance 1 in
    (nu, b), z = mu + beta W + sqrt(W) n for W inverse gamma (shape nu / 2,
    scale delta^2 / 2): its density by the Bessel function, its
    distribution function and partial moment by quadrature of it on
    panels [2^k z, 2^(k-1) z], k = 12 .. 1, and beyond (in its heavy tail
    the mixture over W turns too sharply for a quadrature on a grid in W:
    the conditional normal crosses z where W is within 1 / (|beta| sqrt(W))
    of |z - mu| / |beta|).  Down to p = 1e-20 only (PS_GHST): beyond, these
    quadratures stop short of 1e-10 (their own error estimates say 1e-5),
    and test_forecast.m checks voldist's far tails against Octave's
    adaptive quadrature instead."""
    nu, b = mpf(nu), mpf(b)
    de = sqrt((nu - 2) ** 2 * (nu - 4) / ((nu - 2) * (nu - 4) + 2 * b * b))
    be = b / de
    mu = -b * de / (nu - 2)
    v = (nu + 1) / 2

    def f(z):
        x = z - mu
        r = sqrt(de * de + x * x)
        a = abs(be) * r
        return (mpf(2) ** (1 - v) * de ** nu * a ** v * besselk(v, a) * exp(be * x) /
                (exp(loggamma(nu / 2)) * sqrt(pi) * r ** (nu + 1)))

    panels = lambda z: [-inf] + [z * mpf(2) ** k for k in range(12, 0, -1)] + [z]
    F = lambda z: quad(f, panels(z))
    M = lambda z: quad(lambda x: x * f(x), panels(z))
    return F, f, M


CASES = [('normal', 'NaN', 'NaN', normal()), ('t', '5', 'NaN', student(5)), ('t', '30', 'NaN', student(30)),
         ('t', '2.5', 'NaN', student('2.5')), ('ged', '0.9', 'NaN', ged('0.9')), ('ged', '1.5', 'NaN', ged('1.5')),
         ('ged', '3', 'NaN', ged(3)), ('skewt', '7', '-0.3', skewt(7, '-0.3')), ('skewt', '5', '0.4', skewt(5, '0.4'))]
SLOW = {'snig': [('snig', '1.2', '-0.3', nig('1.2', '-0.3')), ('snig', '0.4', '0.5', nig('0.4', '0.5'))],
        'ghst': [('ghst', '7', '-0.6', ghst(7, '-0.6')), ('ghst', '5', '1.5', ghst(5, '1.5'))]}
if sys.argv[1:]:
    CASES = [case for name in sys.argv[1:] for case in SLOW[name]]

for name, s1, s2, (F, f, M) in CASES:
    z = mpf(-1)
    for text in PS_GHST if name == 'ghst' else PS_NIG if name in SLOW else PS:
        p = mpf(text)
        u = log(-z)
        for _ in range(200):
            zz = -exp(u)
            step = (log(F(zz)) - log(p)) / (f(zz) * zz / F(zz))
            u -= step
            if abs(step) < mpf(10) ** -24:
                break
        else:
            raise SystemExit(f'{name} {s1} {s2}: no quantile at p = {text}')
        z = -exp(u)
        es = M(z) / p
        if p >= mpf('1e-8') and name not in SLOW:  # (their M is a quadrature)
            by_quadrature = quad(lambda x: x * f(x), [-inf, 4 * z, 2 * z, z]) / p
            if abs(by_quadrature / es - 1) > mpf(10) ** -15:
                raise SystemExit(f'{name} {s1} {s2}: ES at p = {text}: {es} in closed form, {by_quadrature} by quadrature')
        print(name, s1, s2, text, mp.nstr(z, 20), mp.nstr(es, 20))
