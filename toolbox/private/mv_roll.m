function r = mv_roll(Y, w, every, type, levels, show, opts, started)
% VOLROLL of a multivariate model (model 'mvolfit'): MVOLFIT on each
% window (every 'RefitEvery' windows, each fit from the last one's
% estimates), the estimates filtering the data up to each origin (so that
% no later day enters a forecast, the dynamic correlation's target
% included), and the portfolio's one-step forecasts (VOLFORECAST: its mean,
% volatility, VaR and ES in closed form) backtested by VOLBACKTEST with
% the portfolio's law (normal, or t with the fit's nu).  Over each
% series' own model ('Margins', or a copula) the one-step VaR and ES come
% from 10,000 simulated paths an origin and the backtest is given no law
% (its tests that need none).

T = size(Y, 1);
% The portfolio's weights, and mvolfit's options.
[opts, weight] = split_options(opts, {'weights'});
weight = weight(max(end - 1, 1):end);  % (the last given)
bad = find(strcmpi(opts(1:2:end), 'se'), 1);
if ~isempty(bad)
  error('vol:volroll:options', 'volroll: %s is set by volroll for each window.', opts{2 * bad - 1});
end
% Regressors (X, XVar): each window takes its rows, each forecast the
% next day's.
[opts, regressors] = take_regressors(opts, size(Y, 1));
% What every window would refuse (an option, the weights) is refused
% before the first.
try
  first = mvolfit(Y(1:w, :), opts{:}, rows_of(regressors, 1:w){:}, 'MaxEval', 1, 'SE', false, 'Progress', false);
  wts = getfield(volforecast(first, 1, 'Paths', 100, weight{:}, rows_of(regressors, w + 1){:}), 'portfolio', 'weights');
catch err
  parts = strsplit(err.identifier, ':');
  error(['vol:volroll:' parts{end}], 'volroll: %s', regexprep(err.message, '^(mvolfit|volforecast): ', ''));
end

origins = (w:T - 1)';
L = numel(levels);
widths = struct('mean', 1, 'variance', 1, 'VaR', L, 'ES', L, 'nu', 1);
fit_with = @(first, t0, start) mvolfit(Y(first:t0, :), opts{:}, rows_of(regressors, first:t0){:}, 'Start', start, ...
                                       'SE', false, 'Progress', false);
forecast = @(fit, first, block) portfolio_step(Y, opts, regressors, fit, origins(block), w, type, levels, weight);
[rows, params, failed, failed_message, ends] = roll_windows(origins, w, every, type, show, widths, fit_with, forecast);
[mu, variance, VaR, ES, nu] = deal(rows.mean, rows.variance, rows.VaR, rows.ES, rows.nu);
index = origins + 1;
yp = Y(index, :) * wts(:);
if own_margins(first)
  backtest = roll_backtest(yp, VaR, ES, variance, levels);  % (the portfolio's law has no closed form)
elseif any(isfinite(nu))
  backtest = roll_backtest(yp, VaR, ES, variance, levels, 't', nu);
else
  backtest = roll_backtest(yp, VaR, ES, variance, levels, 'normal', zeros(numel(yp), 0));
end
r = struct('index', index, 'y', yp, 'weights', wts(:), 'variance', variance, 'volatility', sqrt(variance), 'mean', mu, ...
           'levels', levels, 'VaR', VaR, 'ES', ES, 'fits', ends + 0, 'params', params, 'failed', failed, ...
           'failed_message', {failed_message}, 'window', w, 'refit_every', every, 'type', type, 'model', 'mvolfit', ...
           'options', {opts}, 'backtest', backtest, 'seconds', toc(started));
end

% The portfolio's one-step forecasts from each origin of a block: the
% window's estimates filtering the data up to the origin (its own window
% of w days, or all of them), and VOLFORECAST's closed forms at horizon 1.
function out = portfolio_step(Y, opts, regressors, fit, origins, w, type, levels, weight)
k = numel(origins);
opts = split_options(opts, {'fix'});  % (evaluated at the window's estimates, which hold what Fix held)
% Horizon 1 in closed form over the engine's GARCH variances (the paths
% unread); over each series' own model by 10,000 simulated paths.
paths = 100;
if own_margins(fit)
  paths = 10000;
end
L = numel(levels);
out = struct('mean', NaN(k, 1), 'variance', NaN(k, 1), 'VaR', NaN(k, L), 'ES', NaN(k, L), 'nu', NaN(k, 1));
for i = 1:k
  first = 1;
  if strcmp(type, 'moving')
    first = origins(i) - w + 1;
  end
  at = mvolfit(Y(first:origins(i), :), opts{:}, rows_of(regressors, first:origins(i)){:}, 'Start', fit.params, ...
               'Optimise', false, 'SE', false, 'Progress', false);
  f = volforecast(at, 1, 'Paths', paths, 'Levels', levels, weight{:}, rows_of(regressors, origins(i) + 1){:});
  out.mean(i) = f.portfolio.mean(1);
  out.variance(i) = f.portfolio.variance(1);
  out.VaR(i, :) = f.portfolio.VaR(1, :);
  out.ES(i, :) = f.portfolio.ES(1, :);
  if ~isempty(at.nu) && ~own_margins(at)
    out.nu(i) = at.nu;
  end
end
end

% mvolfit's X and XVar taken out of its options: {name, value, ...} of
% those given (a T-row matrix, or a cell of them per series).  Regressors
% in a margin's model cell would not follow the windows: refused.
function [opts, regressors] = take_regressors(opts, T)
[opts, regressors] = split_options(opts, {'x', 'xvar'});
for i = 2:2:numel(regressors)
  each = regressors{i};
  if ~iscell(each)
    each = {each};
  end
  if ~all(cellfun(@(x) isempty(x) || (isnumeric(x) && size(x, 1) == T), each))
    error('vol:volroll:options', 'volroll: %s must have a row for each of the %d days (a matrix, or a cell of them per series).', ...
          regressors{i - 1}, T);
  end
end
m = find(strcmpi(opts(1:2:end), 'margins'));
if ~isempty(m) && has_regressors(opts{2 * m(end)})
  error('vol:volroll:options', ['volroll: a rolled model''s regressors go in volroll''s X and XVar (each window takes ', ...
         'its rows), not in a margin''s model cell.']);
end
end

% Whether Margins (a model name, a model cell {model, name, value, ...}
% or a cell of them) names X or XVar in a model cell.
function yes = has_regressors(m)
yes = false;
if ~iscell(m)
  return
end
if any(cellfun(@iscell, m))
  yes = any(cellfun(@has_regressors, m(cellfun(@iscell, m))));
else
  yes = any(cellfun(@(n) ischar(n) && any(strcmpi(n, {'x', 'xvar'})), m(2:2:end)));
end
end

% The regressors' rows, as mvolfit's or volforecast's options.
function o = rows_of(regressors, rows)
o = regressors;
for i = 2:2:numel(o)
  if iscell(o{i})
    o{i} = cellfun(@(x) rows_in(x, rows), o{i}, 'UniformOutput', false);
  else
    o{i} = rows_in(o{i}, rows);
  end
end
end

function x = rows_in(x, rows)
if ~isempty(x)
  x = x(rows, :);
end
end
