function W = normal_scores(W, fit)
% Residuals of a multivariate fit, whitened so that each is standardised:
% with t errors each is t(nu), whose squares and products lack the eight
% moments a chi-square law of their autocorrelations or regressions needs
% where nu <= 8, so they become their normal scores, the normal quantile
% of their t probability (from the lower tail on both sides, so that
% neither loses digits); with normal errors they stay as they are.
if strcmp(fit.dist, 't')
  W = sign(W) .* sqrt(2) .* erfcinv(2 * voldist('cdf', 't', fit.nu, -abs(W)));
end
end
