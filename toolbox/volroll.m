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
%     'Progress'    true (default): progress on runs of more than a
%                   few seconds
%   and any option of VOLFIT ('Dist', 'P', 'O', 'Q', 'Mean', ...), for
%   every fit.  The variances before each window are the window's mean
%   squared residual (no later observation enters a forecast).
%
%   The result is a struct: index (the forecast observations) and y
%   (their returns); variance, volatility and mean (the one-step
%   forecasts); levels, VaR and ES (a column per level); with 'Horizon',
%   variance_path (a row per origin, a column per horizon); fits (the
%   window ends refitted), params (their estimates, a row each), failed
%   (the window ends whose fit failed, with failed_message); backtest
%   (VOLBACKTEST's result, one per level); seconds.
%
%   Many series (a T x N matrix, a cell array or a table, as VOLFIT takes
%   them) give a struct array of runs, with 'Parallel' as VOLFIT takes it.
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
if ~ischar(model) || ~any(strcmpi(model, codes.models))
  error('vol:volroll:model', 'volroll: unknown model %s: the models are %s (a matrix is rolled one series at a time; MVOLFIT fits multivariate models).', ...
        quoted(model), names_list(codes.models, 'and'));
end
[series, names, batch] = series_of(y);
if batch
  % Many series: a run over each, in a struct array.
  [workers, show, rest] = batch_options(varargin, 'volroll');
  r = run_batch(@(s) volroll(s, model, rest{:}, 'Progress', false), series, names, workers, show, 'volroll');
  return
end
if ~isnumeric(y) || ~isreal(y) || ~isvector(y) || any(~isfinite(y(:)))
  error('vol:volroll:data', 'volroll: y must be a vector of finite returns.');
end
y = double(y(:));
T = numel(y);
w = []; every = 1; type = 'moving'; H = 1; levels = [0.01 0.05]; show = true; opts = {};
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

refuse_upfront(y, w, type, model, opts);

origins = (w:T - 1)';  % each forecasts the observation after it
n = numel(origins);
L = numel(levels);
[variance, mu] = deal(NaN(n, 1));
[VaR, ES] = deal(NaN(n, L));
paths = [];
if H > 1
  paths = NaN(n, H);
end
ends = origins(1:every:end);
params = [];
failed = zeros(0, 1);
failed_message = {};
last = [];
p = progress('volroll', numel(ends), show);
for b = 1:numel(ends)
  t0 = ends(b);
  first = 1;
  if strcmp(type, 'moving')
    first = t0 - w + 1;
  end
  window = y(first:t0);
  [fit, why] = fit_window(window, model, opts, last);
  if isempty(fit)
    failed(end + 1, 1) = t0;
    failed_message{end + 1, 1} = why;
  else
    last = fit;
  end
  if isempty(params) && ~isempty(last)
    params = NaN(numel(ends), numel(last.params));
  end
  if ~isempty(last)
    params(b, :) = last.params';
    % The block's origins, t0 .. t0 + every - 1: the estimates filter the
    % data up to the block's last forecast observation.
    block = find(origins >= t0 & origins < t0 + every);
    stop = origins(block(end)) + 1;
    presample = mean(last.z(last.AR + 1:end) .^ 2 .* last.h(last.AR + 1:end));
    run = volfit(y(first:stop), model, opts{:}, 'Start', last.params, 'Optimise', false, 'Presample', presample);
    at = origins(block) + 1 - first + 1;
    h = run.h(at);
    m = y(origins(block) + 1) - run.z(at) .* sqrt(h);
    variance(block) = h;
    mu(block) = m;
    shape = shape_params(last);
    VaR(block, :) = m + sqrt(h) * voldist('quantile', last.dist, shape, levels);
    ES(block, :) = m + sqrt(h) * voldist('es', last.dist, shape, levels);
    if H > 1
      run.is_fit = true;
      for i = 1:numel(block)
        f = volforecast(run, H, 'Origin', at(i) - 1, 'Paths', 1000, 'Levels', levels);
        paths(block(i), :) = f.variance';
      end
    end
  end
  p = progress(p, b);
end
index = origins + 1;
ok = ~isnan(variance);
backtest = [];
if any(ok)
  % The run's own forecasts: a backtest that refuses them (a VaR above
  % most returns) leaves the forecasts in place and says why.
  try
    backtest = volbacktest(y(index(ok)), VaR(ok, :), levels, 'ES', ES(ok, :), 'Volatility', sqrt(variance(ok)));
  catch err
    warning('vol:volroll:backtest', 'volroll: no backtest of the forecasts: %s', regexprep(err.message, '^volbacktest: ', ''));
  end
end
r = struct('index', index, 'y', y(index), 'variance', variance, 'volatility', sqrt(variance), 'mean', mu, ...
           'levels', levels, 'VaR', VaR, 'ES', ES, 'variance_path', paths, 'fits', ends + 0, 'params', params, ...
           'failed', failed, 'failed_message', {failed_message}, 'window', w, 'refit_every', every, 'type', type, ...
           'model', lower(model), 'options', {opts}, 'backtest', backtest, 'seconds', toc(started));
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

% A window's fit, from the last estimates, and again from the engine's
% own start where that fails; empty (and why) where both fail.
function [fit, why] = fit_window(window, model, opts, last)
fit = [];
why = '';
starts = {[]};
if ~isempty(last)
  starts = {last.params, []};
end
for s = 1:numel(starts)
  try
    f = volfit(window, model, opts{:}, 'Start', starts{s});
    if f.converged
      fit = f;
      return
    end
    why = f.message;
  catch err
    why = err.message;
  end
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
