# fGarch's density, distribution function and quantile of its skewed
# distributions on a table of shapes and points, one line each:
#   <dist> <shape...> <what> <x> <value>
# (the shapes in volfit's order: nu before xi, zeta before rho); and the
# generalised hyperbolic skewed t's density written out from its
# definition with R's Bessel function (fBasics' dght differs from it by up
# to 1e-6 relative on these points, and its mean from 0 by 1e-7).
#   Rscript fgarch_dist.R
suppressMessages({
  library(fGarch)
  library(fBasics)  # dsnig, psnig, qsnig
})
z <- c(-8, -3, -1.2, -0.3, 0, 0.4, 1.1, 2.5, 6)
p <- c(1e-6, 0.001, 0.01, 0.05, 0.3, 0.5, 0.8, 0.99, 0.999999)
out <- function(dist, shape, what, x, v)
  cat(dist, sprintf("%.17g", shape), what, sprintf("%.17g", x), sprintf("%.17g", v), "\n")
for (xi in c(0.7, 1, 1.6)) {
  for (x in z) {
    out("snorm", xi, "pdf", x, dsnorm(x, xi = xi))
    out("snorm", xi, "cdf", x, psnorm(x, xi = xi))
  }
  for (q in p) out("snorm", xi, "quantile", q, qsnorm(q, xi = xi))
  for (nu in c(3.5, 8)) {
    for (x in z) {
      out("sstd", c(nu, xi), "pdf", x, dsstd(x, nu = nu, xi = xi))
      out("sstd", c(nu, xi), "cdf", x, psstd(x, nu = nu, xi = xi))
    }
    for (q in p) out("sstd", c(nu, xi), "quantile", q, qsstd(q, nu = nu, xi = xi))
  }
  for (nu in c(1.2, 2.5)) {
    for (x in z) {
      out("sged", c(nu, xi), "pdf", x, dsged(x, nu = nu, xi = xi))
      out("sged", c(nu, xi), "cdf", x, psged(x, nu = nu, xi = xi))
    }
    for (q in p) out("sged", c(nu, xi), "quantile", q, qsged(q, nu = nu, xi = xi))
  }
}
for (zeta in c(0.5, 2)) {
  for (rho in c(-0.4, 0, 0.5)) {
    for (x in z) {
      out("snig", c(zeta, rho), "pdf", x, dsnig(x, zeta = zeta, rho = rho))
      out("snig", c(zeta, rho), "cdf", x, psnig(x, zeta = zeta, rho = rho))
    }
    for (q in p) out("snig", c(zeta, rho), "quantile", q, qsnig(q, zeta = zeta, rho = rho))
  }
}
# nu and skew = beta delta; mean 0 and variance 1 fix delta, beta and mu.
ghst <- function(x, nu, b) {
  de <- sqrt((nu - 2)^2 * (nu - 4) / ((nu - 2) * (nu - 4) + 2 * b^2))
  be <- b / de
  mu <- -b * de / (nu - 2)
  v <- (nu + 1) / 2
  r <- sqrt(de^2 + (x - mu)^2)
  if (b == 0) return(de^nu * gamma(v) / (gamma(nu / 2) * sqrt(pi) * r^(nu + 1)))
  a <- abs(be) * r
  exp((1 - v) * log(2) + nu * log(de) + v * log(a) + log(besselK(a, v, expon.scaled = TRUE)) - a + be * (x - mu) -
      lgamma(nu / 2) - 0.5 * log(pi) - (nu + 1) * log(r))
}
for (nu in c(4.5, 7, 30)) {
  for (b in c(-2, -0.6, 0, 0.3, 1.5)) {
    for (x in c(z, -40, 25)) out("ghst", c(nu, b), "pdf", x, ghst(x, nu, b))
  }
}
