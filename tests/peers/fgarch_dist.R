# fGarch's density, distribution function and quantile of its skewed
# distributions on a table of shapes and points, one line each:
#   <dist> <shape...> <what> <x> <value>
# (the shapes in volfit's order: nu before xi, zeta before rho).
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
