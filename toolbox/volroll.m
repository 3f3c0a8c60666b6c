function r = volroll(y, model, varargin)
% VOLROLL  Rolling forecasts over a sample, refitted as you go, and their backtest.
%
%   r = volroll(y, model, 'Window', w, 'Name', value, ...)
%
%   Fits the model to a window of w observations, forecasts from there
%   the variance, the mean, Value-at-Risk and expected shortfall of the
%   next observation, moves on one observation, and refits every
%   'RefitEvery' observations (in between, the last estimates filter the
%   new data).  Each fit starts from the last one's estimates.  A window
%   whose fit fails (an error, or no convergence) is fitted again from
%   the engine's own start and, if that fails too, keeps the last good
%   estimates; it is listed in failed (why in failed_message, and in
%   VOLSUMMARY), and the run goes on.  What every window would refuse (an
%   unknown model, option or distribution, a moving window too short for
%   the model) is refused before the first.  The forecasts then go
%   through VOLBACKTEST.
%
%   Options (names are not case-sensitive):
%     'Window'      the fit's window, w observations (required)
%     'RefitEvery'  refit every k observations (default 1)
%     'Type'        'moving' (default): the last w observations;
%                   'expanding': every observation up to the origin
%     'Horizon'     H > 1: also the variance forecasts of horizons 1..H
%                   from each origin (VOLFORECAST; slower), H at most 1000
%     'Levels'      VaR levels, tail probabilities below 0.5 (default
%                   [0.01 0.05])
%     'Days'        k > 1: also the VaR and ES of the return over the next
%                   k days (10 for the Basel horizon), from each origin's
%                   simulated paths (VOLFORECAST's cumulative VaR and ES,
%                   'Paths' of them, default 10,000), not the square root
%                   of time rule of the one-day VaR (which is exact only
%                   for a constant variance and normal returns, with no
%                   mean); backtested on windows that do not overlap
%                   (from every k-th origin), or with 'Overlap', true, on
%                   every origin's window, each test's p-value then k
%                   times the least of the k interleaved sequences of
%                   windows that do not overlap (their violations are not
%                   independent: Bonferroni's bound keeps the size at or
%                   below its level)
%     'Progress'    true (default): progress on runs of more than a
%                   few seconds
%   and any option of VOLFIT ('Dist', 'P', 'O', 'Q', 'Mean', ...), for
%   every fit.  The variances before each window are the window's mean
%   squared residual (no later observation enters a forecast).
%
%   The result is a struct: index (the forecast observations) and y
%   (their returns); variance, volatility and mean (the one-step
%   forecasts); levels, VaR and ES (a column per level); with 'Horizon',
%   variance_path (a row per origin, a column per horizon); with 'Days',
%   days, overlap, y_days (the return over the days after each origin),
%   VaR_days, ES_days (NaN where not forecast) and backtest_days; fits (the
%   window ends refitted), params (their estimates, a row each), failed
%   (the window ends whose fit failed, with failed_message); backtest
%   (VOLBACKTEST's result, one per level, its tests of the forecast
%   distributions from each day's fitted law); seconds.
%
%   Many series (a T x N matrix, a cell array or a table, as VOLFIT takes
%   them) give a struct array of runs, with 'Parallel' as VOLFIT takes it.
%   A multivariate model: volroll(Y, 'mvolfit', 'Window', w, ...) on a
%   T x K matrix fits MVOLFIT (with its options, 'Correlation', 'Dist',
%   ...) on each window, every 'RefitEvery' windows from the last
%   estimates; the estimates filter the data up to each origin (no later
%   day enters a forecast, the dynamic correlation's target included), and
%   the portfolio w' y ('Weights', default equal) is forecast one day on:
%   y (the portfolio's returns), mean, variance, volatility, VaR and ES
%   (VOLFORECAST's closed forms), weights, and backtest, by VOLBACKTEST
%   with the portfolio's law (normal, or t with the fit's nu).
%
%   Several models (a cell of names, or of cells {name, option, value,
%   ...}, for example {'garch', {'gjr', 'Dist', 't'}}) are rolled on the
%   same windows of one series, each with the options given and its own:
%   a struct array of runs with their labels, which VOLCOMPARE compares.
%
%   Example
%     y = dlmread('dem-gbp-returns.csv', ',', 1, 0);
%     r = volroll(y, 'garch', 'Window', 1000, 'RefitEvery', 25, 'Dist', 't');
%     volsummary(r.backtest)
%     volplot(r)
%
%   See also VOLFIT, VOLFORECAST, VOLBACKTEST.

started = tic;
if nargin < 2
  error('vol:volroll:usage', 'volroll: call volroll(y, model, ''Window'', w, ...).');
end
codes = volcodes();
if iscell(model)
  r = several(y, model, varargin);
  return
end
multivariate = ischar(model) && strcmpi(model, 'mvolfit');
if ~multivariate && (~ischar(model) || ~any(strcmpi(model, codes.models)))
  error('vol:volroll:model', ['volroll: unknown model %s: the models are %s, or ''mvolfit'' for a multivariate ', ...
         'model of a matrix''s series (else a matrix is rolled one series at a time).'], quoted(model), names_list(codes.models, 'and'));
end
batch = false;
if ~multivariate
  [series, names, batch] = series_of(y);
end
if batch
  % Many series: a run over each, in a struct array.
  [workers, show, rest] = batch_options(varargin, 'volroll');
  r = run_batch(@(s) volroll(s, model, rest{:}, 'Progress', false), series, names, workers, show, 'volroll');
  return
end
if multivariate
  if ~isnumeric(y) || ~isreal(y) || ndims(y) > 2 || size(y, 2) < 2 || any(~isfinite(y(:)))
    error('vol:volroll:data', 'volroll: a multivariate model rolls a T x K matrix of finite returns (K >= 2).');
  end
  y = double(y);
elseif ~isnumeric(y) || ~isreal(y) || ~isvector(y) || any(~isfinite(y(:)))
  error('vol:volroll:data', 'volroll: y must be a vector of finite returns.');
else
  y = double(y(:));
end
T = size(y, 1);
w = []; every = 1; type = 'moving'; H = 1; levels = [0.01 0.05]; show = true; opts = {};
days = 1; overlap = false; npaths = 10000;
if mod(numel(varargin), 2) ~= 0
  error('vol:volroll:options', 'volroll: options come in name-value pairs.');
end
for k = 1:2:numel(varargin)
  name = varargin{k};
  value = varargin{k + 1};
  if ~ischar(name)
    error('vol:volroll:options', 'volroll: option names must be strings.');
  end
  switch lower(name)
    case 'window'
      w = whole(value, 'Window');
    case 'refitevery'
      every = whole(value, 'RefitEvery');
    case 'type'
      if ~ischar(value) || ~any(strcmpi(value, {'moving', 'expanding'}))
        error('vol:volroll:options', 'volroll: Type must be ''moving'' or ''expanding''.');
      end
      type = lower(value);
    case 'horizon'
      H = whole(value, 'Horizon');
      if H > 1000
        error('vol:volroll:options', 'volroll: Horizon must be at most 1000 (each origin''s forecast runs 1,000 paths).');
      end
    case 'levels'
      if ~isnumeric(value) || isempty(value) || any(~(value(:) > 0 & value(:) < 0.5))
        error('vol:volroll:options', 'volroll: Levels are tail probabilities, between 0 and 0.5 (0.01 for a 99%% VaR).');
      end
      levels = double(value(:)');
    case 'days'
      days = whole(value, 'Days');
      if days > 250
        error('vol:volroll:options', 'volroll: Days must be at most 250 (the VaR of the return over that many days).');
      end
    case 'overlap'
      overlap = flag_of(value, 'Overlap', 'volroll');
    case 'paths'
      npaths = whole(value, 'Paths');
    case 'progress'
      show = flag_of(value, 'Progress', 'volroll');
    case 'parallel'
      % A batch's option; one series runs alone.
    case {'start', 'optimise', 'presample', 'scores'}
      error('vol:volroll:options', 'volroll: %s is set by volroll for each window.', name);
    otherwise
      opts = [opts, {name, value}];
  end
end
if isempty(w)
  error('vol:volroll:options', 'volroll: give the fit''s window: ''Window'', w.');
end
if w >= T
  error('vol:volroll:options', 'volroll: the window (%d) must be shorter than the series (%d observations).', w, T);
end
if multivariate
  if H > 1 || days > 1
    error('vol:volroll:options', 'volroll: Horizon and Days are for a univariate model.');
  end
  r = mv_roll(y, w, every, type, levels, show, opts, started);
  return
end

refuse_upfront(y, w, type, model, opts);

origins = (w:T - 1)';  % each forecasts the observation after it
n = numel(origins);
L = numel(levels);
% The multi-day forecasts: from every origin whose window of days ends in
% the sample, or (without overlap) from every days-th of them.
y_days = NaN(n, 1);
ahead = false(n, 1);
if days > 1
  ahead(1:max(n - days + 1, 0)) = true;
  if ~overlap
    ahead = ahead & mod((1:n)' - 1, days) == 0;
  end
  sums = cumsum([0; y]);
  y_days(ahead) = sums(origins(ahead) + days + 1) - sums(origins(ahead) + 1);
end
widths = struct('variance', 1, 'mean', 1, 'VaR', L, 'ES', L, 'quantile', L, 'shapes', 0, 'path', (H > 1) * H, 'VaR_days', L, ...
                'ES_days', L);
fit_with = @(first, t0, start) volfit(y(first:t0), model, opts{:}, 'Start', start);
forecast = @(fit, first, block) one_step(y, model, opts, fit, first, origins(block), levels, H, ahead(block), days, npaths, codes);
[rows, params, failed, failed_message, ends, last] = roll_windows(origins, w, every, type, show, widths, fit_with, forecast);
[variance, mu, VaR, ES, shapes, VaR_days, ES_days] = deal(rows.variance, rows.mean, rows.VaR, rows.ES, rows.shapes, ...
                                                         rows.VaR_days, rows.ES_days);
quantiles = rows.quantile;
paths = [];
if H > 1
  paths = rows.path;
end
index = origins + 1;
dist = '';
if ~isempty(last)
  dist = last.dist;
end
backtest = roll_backtest(y(index), VaR, ES, variance, levels, dist, shapes, quantiles);
backtest_days = [];
if days > 1
  backtest_days = days_backtest(y_days, VaR_days, ES_days, levels, days, overlap);
end
r = struct('index', index, 'y', y(index), 'variance', variance, 'volatility', sqrt(variance), 'mean', mu, ...
           'levels', levels, 'VaR', VaR, 'ES', ES, 'variance_path', paths, 'fits', ends + 0, 'params', params, ...
           'failed', failed, 'failed_message', {failed_message}, 'window', w, 'refit_every', every, 'type', type, ...
           'model', lower(model), 'options', {opts}, 'backtest', backtest, 'days', days, 'overlap', overlap, ...
           'y_days', y_days, 'VaR_days', VaR_days, 'ES_days', ES_days, 'backtest_days', backtest_days, ...
           'seconds', toc(started));
end

% The backtest of the multi-day forecasts: of the windows that do not
% overlap, or with overlap, of each of the days interleaved sequences of
% windows that do not (those starting days apart), every p-value then
% days times the least of theirs (Bonferroni's bound: overlapping windows'
% violations are not independent, and the interleaved sequences are not
% independent of each other); the counts those of all the windows.
function bt = days_backtest(y, VaR, ES, levels, days, overlap)
bt = [];
have = find(isfinite(y) & isfinite(VaR(:, 1)));
if isempty(have)
  return
end
test = @(w) volbacktest(y(w), VaR(w, :), levels, 'ES', ES(w, :));
try
  if ~overlap
    bt = test(have);
    return
  end
  bt = test(have);
  parts = cell(1, days);
  for j = 1:days
    parts{j} = test(have(mod(have - have(1), days) == j - 1));
  end
catch err
  warning('vol:volroll:backtest', 'volroll: no backtest of the %d-day forecasts: %s', days, ...
          regexprep(err.message, '^volbacktest: ', ''));
  bt = [];
  return
end
for l = 1:numel(bt)
  for name = fieldnames(bt(l))'
    t = bt(l).(name{1});
    if ~isstruct(t) || ~isscalar(t) || ~isfield(t, 'pvalue') || ~isfield(t, 'statistic')
      continue
    end
    p = cellfun(@(b) b(l).(name{1}).pvalue, parts);
    t.statistic = NaN;
    t.pvalue = min(1, days * min(p(isfinite(p))));
    if isempty(t.pvalue)
      t.pvalue = NaN;
    end
    t.note = sprintf('overlapping windows: %d times the least p-value of the %d interleaved sequences', days, days);
    if isfield(t, 'pvalue_asymptotic')
      t.pvalue_asymptotic = NaN;
    end
    bt(l).(name{1}) = t;
  end
end
end

% The forecasts of a block of origins from a window's fit: the estimates
% filter the data up to the block's last forecast observation (from the
% window's own presample), and give each origin's one-step variance,
% mean, VaR and ES, the law's shapes, with H > 1 the variance forecasts of
% horizons 1..H, and where ahead the VaR and ES of the return over the
% next days (volforecast's paths).
function out = one_step(y, model, opts, fit, first, origins, levels, H, ahead, days, npaths, codes)
stop = origins(end) + 1;
e2 = fit.z(fit.AR + 1:end) .^ 2 .* fit.h(fit.AR + 1:end);
presample = sum(e2) / numel(e2);  % their mean (MEAN's own sum, without its checks)
at = origins + 1 - first + 1;
longer = H > 1 || any(ahead);
if longer
  % The longer forecasts start from a fit on the data up to the block's end.
  run = volfit(y(first:stop), model, opts{:}, 'Start', fit.params, 'Optimise', false, 'Presample', presample);
  run.is_fit = true;
  h = run.h(at);
  z = run.z(at);
else
  % The estimates filter the data in the engine, as VOLFIT evaluates them
  % (h and z leave out the observations that start the AR terms).
  setup = fit.setup;
  setup(codes.setup.optimise) = 0;
  [~, info, ~, ~, h, z] = volengine(y(first:stop), setup, fit.params, presample, [], [], []);
  if info(codes.info.status) ~= codes.status.evaluated
    error('vol:volroll:engine', 'volroll: the estimates do not filter the data after window %d: %s.', origins(1), ...
          codes.status_messages{info(codes.info.status) + 1});
  end
  h = h(at - fit.AR);
  z = z(at - fit.AR);
end
m = y(origins + 1) - z .* sqrt(h);
shape = shape_params(fit);
L = numel(levels);
[es, q] = voldist('es', fit.dist, shape, levels);
each = ones(numel(at), 1);  % a row a forecast day
out = struct('variance', h, 'mean', m, 'VaR', m + sqrt(h) * q, 'ES', m + sqrt(h) * es, 'quantile', each * q(:)', ...
             'shapes', each * shape(:)', ...
             'path', NaN(numel(at), (H > 1) * H), 'VaR_days', NaN(numel(at), L), 'ES_days', NaN(numel(at), L));
for i = 1:numel(at) * (H > 1)
  f = volforecast(run, H, 'Origin', at(i) - 1, 'Paths', 1000, 'Levels', levels);
  out.path(i, :) = f.variance';
end
for i = find(ahead)'
  f = volforecast(run, days, 'Origin', at(i) - 1, 'Paths', npaths, 'Levels', levels);
  out.VaR_days(i, :) = f.VaR_cumulative(end, :);
  out.ES_days(i, :) = f.ES_cumulative(end, :);
end
end

% Several models on the same windows and data: a run of each, in a
% struct array, each with its label (its name and options).
function r = several(y, models, opts)
if ~(isnumeric(y) && isvector(y))
  error('vol:volroll:model', 'volroll: several models take one series (a vector of returns).');
end
if isempty(models)
  error('vol:volroll:model', 'volroll: give at least one model.');
end
r = [];
for k = 1:numel(models)
  spec = models{k};
  if ischar(spec)
    spec = {spec};
  end
  if ~iscell(spec) || isempty(spec) || ~ischar(spec{1})
    error('vol:volroll:model', 'volroll: each model of a cell is a name or a cell {name, option, value, ...}.');
  end
  one = volroll(y, spec{1}, opts{:}, spec{2:end});
  label = spec{1};
  for i = 2:2:numel(spec) - 1
    value = spec{i + 1};
    if ~ischar(value)
      value = mat2str(value);
    end
    label = sprintf('%s %s %s', label, spec{i}, value);
  end
  one.label = label;
  r = [r, one];
end
end

% What every window would refuse is refused before the first: the model's
% options, and for moving windows a window too short for the model.  A
% fit of the first window with one evaluation tells; what depends on the
% window's data (a constant stretch) stays a failure of that window.
function refuse_upfront(y, w, type, model, opts)
try
  volfit(y(1:w), model, opts{:}, 'MaxEval', 1);
catch err
  why = regexprep(err.message, '^volfit: ', '');
  parts = strsplit(err.identifier, ':');
  if numel(parts) == 3 && any(strcmp(parts{3}, {'options', 'model', 'dist', 'mean', 'usage', 'presample', 'regressors'}))
    error(['vol:volroll:' parts{3}], 'volroll: %s', why);
  end
  need = regexp(why, 'too few for this model: it needs at least (\d+)', 'tokens', 'once');
  if strcmp(type, 'moving') && ~isempty(need)
    error('vol:volroll:options', 'volroll: a window of %d observations is too short for this model: it needs at least %s.', ...
          w, need{1});
  end
end
end

function s = quoted(value)
if ischar(value)
  s = ['''' value ''''];
else
  s = ['of class ' class(value)];
end
end

function v = whole(value, name)
if ~isnumeric(value) || ~isscalar(value) || ~(value >= 1 && value < Inf) || value ~= round(value)
  error('vol:volroll:options', 'volroll: %s must be a positive whole number.', name);
end
v = double(value);
end
