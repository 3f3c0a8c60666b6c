# fGarch's garchFit for one model: how = list(formula, cond.dist, delta),
# delta NULL when estimated.  NULL where garchFit stops with an error.
fgarch_fit <- function(y, how) {
  tryCatch({
    if (is.null(how[[3]])) {
      garchFit(how[[1]], data = y, cond.dist = how[[2]], trace = FALSE)
    } else {
      garchFit(how[[1]], data = y, cond.dist = how[[2]], delta = how[[3]], include.delta = FALSE,
               trace = FALSE)
    }
  }, error = function(e) NULL)
}
