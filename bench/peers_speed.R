# The peers' time per fit on the DEM/GBP returns, one line each:
# <model> <peer> <seconds>: the median of several runs, each the mean of
# enough fits to take a tenth of a second.
#   Rscript peers_speed.R <dem-gbp-returns.csv> <runs>
suppressMessages({
  library(fGarch)
  library(tseries)
})
args <- commandArgs(trailingOnly = TRUE)
y <- read.csv(args[1])[, 1]
runs <- as.integer(args[2])
time <- function(fn) {
  once <- system.time(fn())[["elapsed"]]
  n <- max(1, ceiling(0.1 / max(once, 1e-3)))
  median(sapply(seq_len(runs), function(i) system.time(for (k in seq_len(n)) fn())[["elapsed"]] / n))
}
cat("garch tseries", time(function() garch(y, order = c(1, 1), trace = FALSE)), "\n")
cat("garch fGarch", time(function() garchFit(~garch(1, 1), data = y, trace = FALSE)), "\n")
cat("garch-t fGarch", time(function() garchFit(~garch(1, 1), data = y, cond.dist = "std", trace = FALSE)), "\n")
cat("gjr fGarch", time(function() garchFit(~aparch(1, 1), data = y, delta = 2, include.delta = FALSE,
                                           trace = FALSE)), "\n")
cat("gjr-t fGarch", time(function() garchFit(~aparch(1, 1), data = y, delta = 2, include.delta = FALSE,
                                             cond.dist = "std", trace = FALSE)), "\n")
cat("aparch fGarch", time(function() garchFit(~aparch(1, 1), data = y, trace = FALSE)), "\n")
