# fGarch on the reliability study's series, where it has the model: the
# GARCH(1,1), the GJR (its APARCH with delta fixed at 2), the threshold
# model of the standard deviation (delta fixed at 1) and the APARCH, each
# with normal, t and GED errors (fGarch's skewed t is another
# distribution).  Writes one line per fit to <study dir>/fgarch-fits.txt,
#   <model> <series> <seconds> <log-likelihood> <estimates...>
# (NA where garchFit stops with an error), for reliability_fgarch.m.
#   Rscript reliability_fgarch.R <study dir> [series per model]
suppressMessages(library(fGarch))
here <- dirname(sub("^--file=", "", grep("^--file=", commandArgs(), value = TRUE)))
source(file.path(here, "..", "tests", "peers", "fgarch_fit.R"))
args <- commandArgs(trailingOnly = TRUE)
dir <- args[1]
most <- if (length(args) > 1) as.integer(args[2]) else Inf
out <- file(file.path(dir, "fgarch-fits.txt"), "w")
formulas <- list(garch = list(~garch(1, 1), NULL), gjr = list(~aparch(1, 1), 2),
                 tarch = list(~aparch(1, 1), 1), aparch = list(~aparch(1, 1), NULL))
dists <- c(normal = "norm", t = "std", ged = "ged")
for (model in names(formulas)) for (dist in names(dists)) {
  label <- paste0(model, "-", dist)
  file <- file.path(dir, paste0("reliability-", label, ".csv"))
  if (!file.exists(file)) next
  Y <- as.matrix(read.csv(file, header = FALSE))
  how <- list(formulas[[model]][[1]], dists[[dist]], formulas[[model]][[2]])
  for (i in seq_len(min(nrow(Y), most))) {
    t0 <- proc.time()[["elapsed"]]
    f <- fgarch_fit(Y[i, ], how)
    seconds <- proc.time()[["elapsed"]] - t0
    est <- if (is.null(f)) NULL else c(-f@fit$llh, coef(f))
    cat(label, i, sprintf("%.3f", seconds), if (is.null(f)) "NA" else sprintf("%.17g", est), "\n", file = out)
    flush(out)
  }
}
close(out)
