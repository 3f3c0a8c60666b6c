# Fits of the peer packages on the tests' series, one line each:
#   <series> <peer model> <seconds> <log-likelihood> <estimates...>
# (the log-likelihood NA where the peer stops with an error).
# tseries' garch (zero mean) and fGarch's garchFit: GARCH(1,1) with normal,
# Student's t and GED errors, the three skewed by xi and the normal
# inverse Gaussian, the APARCH with
# delta fixed at 2 (the GJR model in another parametrisation), at 1 (the
# threshold model of the standard deviation) and estimated.
#   Rscript peers.R <dem-gbp-returns.csv> <eu-stock-markets.csv>
suppressMessages({
  library(fGarch)
  library(tseries)
})
args <- commandArgs(trailingOnly = TRUE)
series <- list(dem = read.csv(args[1])[, 1])
eu <- read.csv(args[2])
for (name in c("DAX", "SMI", "CAC", "FTSE"))
  series[[name]] <- 100 * diff(log(eu[[name]]))
# garchFit's formula, error distribution and fixed delta (NULL: estimated)
# for each model, named as peer_terms.m reads them.
fits <- list("fgarch-garch-normal" = list(~garch(1, 1), "norm", NULL),
             "fgarch-garch-t" = list(~garch(1, 1), "std", NULL),
             "fgarch-garch-ged" = list(~garch(1, 1), "ged", NULL),
             "fgarch-garch-snorm" = list(~garch(1, 1), "snorm", NULL),
             "fgarch-garch-sstd" = list(~garch(1, 1), "sstd", NULL),
             "fgarch-garch-sged" = list(~garch(1, 1), "sged", NULL),
             "fgarch-garch-snig" = list(~garch(1, 1), "snig", NULL),
             "fgarch-gjr-normal" = list(~aparch(1, 1), "norm", 2),
             "fgarch-tarch-normal" = list(~aparch(1, 1), "norm", 1),
             "fgarch-aparch-normal" = list(~aparch(1, 1), "norm", NULL))

source(file.path(dirname(sub("^--file=", "", grep("^--file=", commandArgs(), value = TRUE))), "fgarch_fit.R"))

line <- function(name, model, seconds, ll, est)
  cat(name, model, sprintf("%.6f", seconds), sprintf("%.17g", c(ll, est)), "\n")

for (name in names(series)) {
  y <- series[[name]]
  t0 <- proc.time()[["elapsed"]]
  g <- garch(y, order = c(1, 1), trace = FALSE)
  line(name, "tseries-garch", proc.time()[["elapsed"]] - t0, as.numeric(logLik(g)), coef(g))
  for (model in names(fits)) {
    how <- fits[[model]]
    t0 <- proc.time()[["elapsed"]]
    f <- fgarch_fit(y, how)
    if (is.null(f)) line(name, model, proc.time()[["elapsed"]] - t0, NA, NULL)
    else line(name, model, proc.time()[["elapsed"]] - t0, -f@fit$llh, coef(f))
  }
}
