# Fits of the peer packages on the tests' series, one line each:
#   <series> <peer model> <seconds> <log-likelihood> <estimates...>
# tseries' garch (zero mean) and fGarch's garchFit: GARCH(1,1) with normal
# and with Student's t errors, the APARCH with delta fixed at 2 (the GJR
# model in another parametrisation) and with delta estimated.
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

line <- function(name, model, seconds, ll, est)
  cat(name, model, sprintf("%.6f", seconds), sprintf("%.17g", c(ll, est)), "\n")

for (name in names(series)) {
  y <- series[[name]]
  t0 <- proc.time()[["elapsed"]]
  g <- garch(y, order = c(1, 1), trace = FALSE)
  line(name, "tseries-garch", proc.time()[["elapsed"]] - t0, as.numeric(logLik(g)), coef(g))
  fits <- list("fgarch-garch" = list(~garch(1, 1), "norm", NULL),
               "fgarch-garch-t" = list(~garch(1, 1), "std", NULL),
               "fgarch-gjr" = list(~aparch(1, 1), "norm", 2),
               "fgarch-aparch" = list(~aparch(1, 1), "norm", NULL))
  for (model in names(fits)) {
    how <- fits[[model]]
    t0 <- proc.time()[["elapsed"]]
    f <- if (is.null(how[[3]])) {
      garchFit(how[[1]], data = y, cond.dist = how[[2]], trace = FALSE)
    } else {
      garchFit(how[[1]], data = y, cond.dist = how[[2]], delta = how[[3]], include.delta = FALSE,
               trace = FALSE)
    }
    line(name, model, proc.time()[["elapsed"]] - t0, -f@fit$llh, coef(f))
  }
}
