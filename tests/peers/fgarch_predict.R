# fGarch's forecasts of a GARCH(1,1) with normal errors on a series: its
# estimates on the first line, then predict's standard deviations for
# horizons 1 to 20.
#   Rscript fgarch_predict.R <dem-gbp-returns.csv>
suppressMessages(library(fGarch))
y <- read.csv(commandArgs(trailingOnly = TRUE)[1])[, 1]
fit <- garchFit(~garch(1, 1), data = y, cond.dist = "norm", trace = FALSE)
p <- predict(fit, n.ahead = 20)
cat(sprintf("%.17g", coef(fit)), "\n")
cat(sprintf("%.17g", p$standardDeviation[1:20]), "\n")
