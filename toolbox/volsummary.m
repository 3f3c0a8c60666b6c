function volsummary(fit, varargin)
% VOLSUMMARY  Print a fitted volatility model, a forecast or a backtest as a table.
%
%   volsummary(fit)
%   volsummary(forecast)     a result of VOLFORECAST
%   volsummary(backtest)     a result of VOLBACKTEST
%   volsummary(roll)         a result of VOLROLL: the run and its backtest
%   volsummary(comparison)   a result of VOLCOMPARE
%
%   Prints the model, the sample, the log-likelihood with AIC and BIC, how
%   the fit ended (converged or not, the Newton decrement, evaluations and
%   time), the persistence with the half-life of a shock and, where the
%   model has it, the unconditional volatility, and one row per parameter: estimate, standard error from the
%   Hessian with its t value and two-sided p-value, and the robust
%   (sandwich) standard error with its t value and p-value.
%
%   A multivariate fit (MVOLFIT): the model, the table of parameters, and
%   the coefficient matrices A and B and the constant correlation with
%   their standard errors; its forecast: each series' volatility, the
%   portfolio's volatility, VaR and ES by horizon, the last correlation.
%
%   Many series (VOLFIT, VOLFORECAST or VOLROLL on a batch): a row per
%   series with its name and how it ended.  A forecast: a row per horizon with the mean, the volatility, the
%   variance (with its Monte Carlo standard error where simulated, and the
%   bootstrap interval where asked), and the VaR and ES of the one-period
%   and the cumulative return at each level.  A backtest: a block per
%   level with the violations against their expected number, each test's
%   statistic and p-value, and the traffic light.  A comparison: a row per
%   model with its mean loss, its MCS p-value and whether it lies in the
%   model confidence set, then the Diebold-Mariano statistics of the pairs.
%
%   Example
%     fit = volfit(0.5 * randn(1000, 1));
%     volsummary(fit)
%     volsummary(volforecast(fit, 10))
%
%   See also VOLFIT, VOLFORECAST, VOLBACKTEST, VOLROLL, VOLPLOT, VOLLABEL.

if nargin > 1
  error('vol:volsummary:usage', 'volsummary: it takes one result and no options: volsummary(x).');
end
if nargin < 1 || ~isstruct(fit)
  error('vol:volsummary:usage', 'volsummary: give the result of volfit, volforecast, volbacktest or volroll.');
end
if isscalar(fit) && (isfield(fit, 'layout') || isfield(fit, 'portfolio'))
  mv_summary(fit);  % MVOLFIT's fits and their forecasts
elseif numel(fit) > 1 && isfield(fit, 'series')
  batch_table(fit);
elseif isfield(fit, 'horizon') && isfield(fit, 'VaR')
  forecast_table(fit);
elseif isfield(fit, 'traffic')
  backtest_table(fit);
elseif isfield(fit, 'backtest') && isfield(fit, 'failed') && isfield(fit, 'label')
  for k = 1:numel(fit)  % VOLROLL on several models
    fprintf('%s\n', fit(k).label);
    roll_table(fit(k));
  end
elseif isfield(fit, 'backtest') && isfield(fit, 'failed')
  roll_table(fit);
elseif isfield(fit, 'params') && isfield(fit, 'names')
  fit_table(fit);
elseif isfield(fit, 'mcs') && isfield(fit, 'dm')
  compare_table(fit);
else
  error('vol:volsummary:usage', 'volsummary: give the result of volfit, volforecast, volbacktest, volroll or volcompare.');
end
end

function compare_table(c)
M = numel(c.names);
fprintf('Model confidence set at %g%% (%d stationary-bootstrap replicates, mean block %g days)\n', ...
        100 * (1 - c.mcs.alpha), c.options.replicates, c.options.block);
fprintf('  %-16s %12s %10s  %s\n', 'model', 'mean loss', 'MCS p', 'in the set');
for m = 1:M
  mark = 'no';
  if c.mcs.included(m)
    mark = 'yes';
  end
  fprintf('  %-16s %12.6g %10.4g  %s\n', c.names{m}, c.mean(m), c.mcs.pvalue(m), mark);
end
how = 'self-normalised';
if ~strcmp(c.dm.method, how)
  how = sprintf('%d lags', c.dm.lags);
end
fprintf('Diebold-Mariano (row over column; > 0: the row''s losses higher; %s):\n', how);
fprintf('  %-16s%s\n', '', sprintf(' %14s', c.names{:}));
for i = 1:M
  cells = arrayfun(@(j) sprintf(' %7.3f (%.3f)', c.dm.statistic(i, j), c.dm.pvalue(i, j)), 1:M, 'UniformOutput', false);
  fprintf('  %-16s%s\n', c.names{i}, [cells{:}]);
end
if ~isfield(c, 'backtests') || isempty(c.backtests)
  return
end
% The runs' backtests side by side: violations, and the p-values of the
% main tests (NaN where a test has no statistic).
b = c.backtests;
tests = {'pof', 'cc', 'duration', 'dq', 'es', 'z2', 'de'};
fprintf('Backtests at %g%% (p-values):\n  %-16s %10s%s\n', 100 * b(1).alpha, 'model', 'violations', sprintf(' %9s', tests{:}));
for m = 1:M
  p = cellfun(@(t) b(m).(t).pvalue, tests);
  fprintf('  %-16s %4d (%3.1f)%s\n', c.names{m}, b(m).violations, b(m).expected, sprintf(' %9.4g', p));
end
end

function fit_table(fit)
codes = volcodes();
mean = ['a ', fit.mean];
if strcmp(fit.mean, 'arma')
  mean = sprintf('an ARMA(%d,%d)', fit.AR, fit.MA);
end
fprintf('%s and %s mean, %d observations\n', vollabel(fit), mean, fit.nobs);
fprintf('Log-likelihood %.6f   AIC %.4f   BIC %.4f\n', fit.loglik, fit.aic, fit.bic);
if fit.converged
  state = ['C', fit.message(2:end)];
elseif fit.status == codes.status.evaluated
  state = 'Evaluated at the given parameters, not fitted';
else
  state = ['NOT CONVERGED: ', regexprep(fit.message, '^not converged: ', '')];
end
fprintf('%s; %d evaluations and %d Newton steps, %.3f s\n', state, fit.iterations, ...
        fit.newton_steps, fit.seconds);
if isfield(fit, 'persistence')
  if strcmp(fit.model, 'egarch')
    what = 'of the log-variance ';
  else
    what = '';
  end
  line = sprintf('Persistence %s%.6g, half-life %.4g days', what, fit.persistence, fit.half_life);
  if isfinite(fit.unconditional_variance)
    line = sprintf('%s, unconditional volatility %.6g', line, sqrt(fit.unconditional_variance));
  end
  fprintf('%s\n', line);
end
fprintf('\n');
fprintf('%-8s %13s %12s %8s %9s %12s %8s %9s\n', '', 'Estimate', 'Std. error', 't value', ...
        'Pr(>|t|)', 'Robust s.e.', 't value', 'Pr(>|t|)');
for i = 1:numel(fit.params)
  fprintf('%-8s %13.6g %12.6g %8.3f %9.2g %12.6g %8.3f %9.2g\n', fit.names{i}, fit.params(i), ...
          fit.se(i), fit.tstat(i), fit.pvalue(i), fit.se_robust(i), fit.tstat_robust(i), ...
          fit.pvalue_robust(i));
end
end

function forecast_table(f)
fprintf('Forecasts of a %s model with %s errors from observation %d (variance: %s)\n', upper(f.model), f.dist, ...
        f.origin, f.method);
for k = 1:numel(f.notes)
  fprintf('Note: %s\n', f.notes{k});
end
boot = isfield(f, 'variance_interval');
head = sprintf('%4s %10s %10s %11s %9s', 'h', 'mean', 'volatility', 'variance', 's.e.');
if boot
  head = sprintf('%s %23s', head, sprintf('%g%% bootstrap interval', 100 * f.coverage));
end
fprintf('%s%s\n', head, tail_columns(f.levels));
for k = 1:numel(f.horizon)
  row = sprintf('%4d %10.4g %10.4g %11.5g %9.2g', k, f.mean(k), f.volatility(k), f.variance(k), f.variance_se(k));
  if boot
    row = sprintf('%s %11.5g %11.5g', row, f.variance_interval(k, 1), f.variance_interval(k, 2));
  end
  fprintf('%s%s\n', row, tail_columns(f.levels, f, k));
end
fprintf('(VaR and ES: returns, a loss negative; c: of the return cumulated over horizons 1..h; %d paths)\n', f.paths);
if boot
  fprintf('Bootstrap: %d refits (%d failed, left out)\n', f.bootstrap, f.bootstrap_failed);
end
end

function backtest_table(bt)
for l = 1:numel(bt)
  b = bt(l);
  fprintf('VaR at %g%%: %d violations in %d (%.4g%%), %.4g expected; traffic light %s (%.4f, type I error %.3g)', ...
          100 * b.alpha, b.violations, b.n, 100 * b.rate, b.expected, upper(b.traffic.zone), ...
          b.traffic.probability, b.traffic.type1);
  if isfield(b.traffic, 'multiplier')
    fprintf(', multiplier %.2f', b.traffic.multiplier);
  end
  fprintf('\n');
  tests = {'pof', 'Kupiec proportion of failures'; 'ind', 'Christoffersen independence'; ...
           'cc', 'Christoffersen conditional coverage'; 'tuff', 'Kupiec time until first failure'; ...
           'duration', 'Christoffersen-Pelletier duration'; 'dq', 'dynamic quantile'; ...
           'es', 'McNeil-Frey expected shortfall (t)'; 'z1', 'Acerbi-Szekely Z1 (ES)'; ...
           'z2', 'Acerbi-Szekely Z2 (ES)'; 'z3', 'Acerbi-Szekely Z3 (ES)'; ...
           'de', 'Du-Escanciano cumulative violations'; 'de_cond', 'Du-Escanciano, their autocorrelations'; ...
           'multinomial', 'multinomial (all levels)'};
  for k = 1:size(tests, 1)
    if ~isfield(b, tests{k, 1})
      continue
    end
    t = b.(tests{k, 1});
    note = '';
    if ~isempty(t.note)
      note = ['  (', t.note, ')'];
    end
    fprintf('  %-38s %10.4g  p = %-8.4g%s\n', tests{k, 2}, t.statistic, t.pvalue, note);
  end
  if isfield(b, 'loss')
    kinds = {'quantile', 'quantile'; 'fz0', 'FZ0 (VaR and ES)'; 'qlike', 'QLIKE'; 'mse', 'MSE'};
    given = cellfun(@(f) isfinite(b.loss.(f)), kinds(:, 1));
    parts = cellfun(@(f, label) sprintf('%s %.5g', label, b.loss.(f)), kinds(given, 1), kinds(given, 2), 'UniformOutput', false);
    fprintf('  mean losses: %s\n', strjoin(parts', ', '));
  end
  if isfield(b, 'mz') && isfinite(b.mz.b)
    fprintf('  Mincer-Zarnowitz: a %.4g (%.3g), b %.4g (%.3g); a = 0, b = 1: Wald %.4g, p = %.4g\n', ...
            b.mz.a, b.mz.se(1), b.mz.b, b.mz.se(2), b.mz.wald, b.mz.pvalue);
  end
end
end

function roll_table(r)
what = upper(r.model);
if isfield(r, 'weights')
  what = sprintf('MVOLFIT portfolio (weights %s)', strjoin(arrayfun(@(x) sprintf('%.3g', x), r.weights', 'UniformOutput', false), ', '));
end
fprintf('Rolling %s forecasts: %d, from %s windows of %d observations refitted every %d; %d fits, %d failed (last estimates kept), %.1f s\n', ...
        what, numel(r.index), r.type, r.window, r.refit_every, numel(r.fits), numel(r.failed), r.seconds);
if ~isempty(r.failed)
  fprintf('Failed windows end at: %s\n', mat2str(r.failed'));
  % Why, each reason (its first clause) once with its count.
  [why, ~, at] = unique(strtok(r.failed_message, ';'));
  for i = 1:numel(why)
    fprintf('  %d window(s): %s\n', sum(at == i), why{i});
  end
end
if ~isempty(r.backtest)
  backtest_table(r.backtest);
end
if isfield(r, 'backtest_days') && ~isempty(r.backtest_days)
  kind = 'windows that do not overlap';
  if r.overlap
    kind = 'overlapping windows';
  end
  fprintf('The %d-day return, from its forecasts'' paths, on %s:\n', r.days, kind);
  backtest_table(r.backtest_days);
end
end

function batch_table(b)
fprintf('%d series: %d ran, %d failed\n', numel(b), sum(cellfun(@isempty, {b.error})), sum(~cellfun(@isempty, {b.error})));
for k = 1:numel(b)
  r = b(k);
  if ~isempty(r.error)
    state = ['FAILED: ', r.error];
  elseif isfield(r, 'loglik')
    state = sprintf('log-likelihood %.6f, persistence %.6g, %s', r.loglik, r.persistence, r.message);
  elseif isfield(r, 'horizon')
    state = sprintf('volatility %.4g at horizon 1, %.4g at %d', r.volatility(1), r.volatility(end), numel(r.horizon));
  elseif isfield(r, 'backtest') && ~isempty(r.backtest)
    state = sprintf('%d forecasts, %d failed windows, %d violations at %g%%', numel(r.index), numel(r.failed), ...
                    r.backtest(1).violations, 100 * r.levels(1));
  else
    state = 'ran';
  end
  fprintf('%-16s %s\n', r.series, state);
end
end
