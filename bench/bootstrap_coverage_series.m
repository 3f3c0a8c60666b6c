function row = bootstrap_coverage_series(s, truth, T, B)
% One series of BOOTSTRAP_COVERAGE: whether its bootstrap intervals hold
% the true VaR, [horizons 1, 5, 10 at 1%, then at 5%], as a row.
given = struct('model', 'garch', 'dist', 't', 'params', truth);
sim = volsimulate(given, T, 1, 'Start', 'unconditional', 'Burn', 500, 'Seed', 1000 + s);
fit = volfit(sim.y, 'garch', 'Dist', 't');
row = NaN(1, 6);
if ~fit.converged
  return
end
f = volforecast(fit, 10, 'Bootstrap', B, 'Progress', false);
% The truth from the series' last state under the true parameters: the
% fit's data and state with the true parameters in place of the estimates.
true_fit = volfit(sim.y, 'garch', 'Dist', 't', 'Start', truth, 'Optimise', false);
g = volforecast(true_fit, 10, 'Paths', 1e6, 'Seed', 77);
at = [1 5 10];
covered = f.VaR_interval(at, 1, :) <= reshape(g.VaR(at, :), 3, 1, 2) & ...
          reshape(g.VaR(at, :), 3, 1, 2) <= f.VaR_interval(at, 2, :);
row = double(covered(:)');
end
