# fGarch on the reliability study's series, where it has the model: the
# GARCH(1,1) and the GJR (its APARCH with delta fixed at 2), with normal and
# with t errors.  A fit fails when garchFit stops with an error, or when its
# log-likelihood is below volfit's best by more than 1e-3 (stopped short).
# For the GARCH models both use the same presample and the comparison is
# exact; for the GJR their presamples differ a little (the tests' peer
# comparison shows by how much), hence the tolerance.
#   Rscript reliability_fgarch.R <study dir>
suppressMessages(library(fGarch))
dir <- commandArgs(trailingOnly = TRUE)[1]
fits <- read.table(file.path(dir, "reliability-fits.txt"),
                   col.names = c("model", "series", "status", "loglik", "best"))
cat("| model | series | fGarch errors | fGarch short of volfit's best by > 1e-3 | fGarch above volfit's best by > 1e-6 |\n")
cat("|---|---|---|---|---|\n")
models <- list("garch-normal" = list(~garch(1, 1), "norm", NULL), "garch-t" = list(~garch(1, 1), "std", NULL),
               "gjr-normal" = list(~aparch(1, 1), "norm", 2), "gjr-t" = list(~aparch(1, 1), "std", 2))
for (model in names(models)) {
  file <- file.path(dir, paste0("reliability-", model, ".csv"))
  if (!file.exists(file)) next
  Y <- as.matrix(read.csv(file, header = FALSE))
  how <- models[[model]]
  best <- fits$best[fits$model == model]
  errors <- 0; short <- 0; above <- 0
  for (i in seq_len(nrow(Y))) {
    ll <- tryCatch({
      f <- if (is.null(how[[3]])) {
        garchFit(how[[1]], data = Y[i, ], cond.dist = how[[2]], trace = FALSE)
      } else {
        garchFit(how[[1]], data = Y[i, ], cond.dist = how[[2]], delta = how[[3]], include.delta = FALSE,
                 trace = FALSE)
      }
      -f@fit$llh
    }, error = function(e) NA)
    if (is.na(ll) || !is.finite(ll)) errors <- errors + 1
    else if (ll < best[i] - 1e-3) short <- short + 1
    else if (ll > best[i] + 1e-6) above <- above + 1
  }
  cat("|", model, "|", nrow(Y), "|", errors, "|", short, "|", above, "|\n")
}
