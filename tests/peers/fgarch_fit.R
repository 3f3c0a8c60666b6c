# fGarch's garchFit for one model: how = list(formula, cond.dist, delta),
# delta NULL when estimated.  NULL where garchFit stops with an error, and
# where it reports convergence at its own starting values (its snig on the
# DEM/GBP returns: the density underflows there and the optimiser never
# moves).  garchFit prints some notes on standard output: they are kept out
# of the caller's.
fgarch_fit <- function(y, how) {
  fit <- NULL
  capture.output(fit <- tryCatch({
    if (is.null(how[[3]])) {
      garchFit(how[[1]], data = y, cond.dist = how[[2]], trace = FALSE)
    } else {
      garchFit(how[[1]], data = y, cond.dist = how[[2]], delta = how[[3]], include.delta = FALSE,
               trace = FALSE)
    }
  }, error = function(e) NULL))
  # fGarch starts alpha1 and beta1 at 0.1 and 0.8.
  if (!is.null(fit) && isTRUE(all(coef(fit)[c("alpha1", "beta1")] == c(0.1, 0.8)))) fit <- NULL
  fit
}
