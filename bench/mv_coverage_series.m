function row = mv_coverage_series(seed, L, theta, T, past, upast, Qpast, Qbar, opts, reported, K, correlation, spill)
% One series of MV_COVERAGE's set: simulated from theta with the seed, fitted; its
% intervals' hits (Hessian, robust), whether each parameter had none (on a
% bound), and for the constant-correlation sets of K <= 3 whether the LM
% tests rejected at 5% (NaN row where the fit failed).
n = numel(reported);
row = NaN(1, 3 * n + 2);
y = mvolpaths(L.setup, theta, [T + 500, 1, seed], past, upast, Qpast, Qbar);
y = y(501:end, :);
try
  fit = mvolfit(y, opts{:}, 'Progress', false);
catch
  return
end
if ~fit.converged
  return
end
row = [abs(fit.params' - reported') <= 1.96 * fit.se', abs(fit.params' - reported') <= 1.96 * fit.se_robust', ...
       isnan(fit.se'), 0, 0];
if K <= 3 && strcmp(correlation, 'constant')
  diagonal = fit;
  if spill
    diagonal = mvolfit(y, 'Progress', false);
  end
  t = mvoltest(diagonal, 'Bootstrap', 0);  % chi-square p-values (the resampled ones: bench/mvoltest_size.m)
  row(end - 1:end) = [t.spillover_lm.pvalue < 0.05, t.spillover_lm_robust.pvalue < 0.05];
end
end
