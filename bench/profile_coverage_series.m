function row = profile_coverage_series(i, set, model, dist, theta, which)
% One series of PROFILE_COVERAGE: simulated as bench/coverage.m
% simulates set number set's series i (the same seed), fitted by volfit,
% and for each parameter in which (its index in theta) whether its 95%
% Wald interval and its profile-likelihood interval (VOLPROFILE) hold the
% true value: [wald, profile] per parameter, NaN where the fit did not
% converge (a missing end of the profile interval, NaN, is no bound).
row = NaN(1, 2 * numel(which));
codes = volcodes();
from = {};
if codes.equalities(strcmp(codes.models, model)) > 0
  from = {'Start', 1, 'Burn', 500};
end
sim = volsimulate(struct('model', model, 'dist', dist, 'params', theta), 2000, 1, 'Seed', 1000 * set + i, from{:});
fit = volfit(sim.y, model, 'Dist', dist);
if ~fit.converged
  return
end
p = volprofile(fit, fit.names(which)', 'Progress', false);
for k = 1:numel(which)
  t = theta(which(k));
  row(2 * k - 1) = abs(fit.params(which(k)) - t) <= 1.96 * fit.se(which(k));
  lo = p(k).interval(1);
  hi = p(k).interval(2);
  row(2 * k) = ~(t < lo) && ~(t > hi);
end
end
