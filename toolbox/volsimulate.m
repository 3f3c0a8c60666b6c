function sim = volsimulate(model, T, N, varargin)
% VOLSIMULATE  Simulate paths of a fitted volatility model, or of one given by its parameters.
%
%   sim = volsimulate(fit, T)
%   sim = volsimulate(fit, T, N, 'Name', value, ...)
%   sim = volsimulate(given, T, N, ...)
%
%   N paths (default 1) of T returns from a fit of VOLFIT, or from a
%   model given by its parameters: a struct with the model's name and its
%   parameters in VOLFIT's order, and optionally VOLFIT's options by name
%   (dist, mean, P, O, Q, AR, MA, delta), for example
%     given = struct('model', 'gjr', 'dist', 't', 'params', [0 0.02 0.03 0.1 0.85 7]);
%   The model's recursion runs in one compiled call (VOLPATHS) with the
%   shocks drawn there: a seed gives the same paths, bit for bit, on
%   every platform, and path j is the same whatever the number of paths.
%
%   Options (names are not case-sensitive):
%     'Seed'    an integer from 0 to 2^53 - 1 (default 0)
%     'Start'   'last' (default for a fit): from the fit's state after its
%               last observation (or after 'Origin'); 'unconditional'
%               (default for a given model): from the unconditional
%               variance (where the model has none in closed form, the
%               sample variance of the fit's data, or for a given model
%               the mean variance of a long simulated path), with no news
%               before the first step; or a variance v > 0 (univariate
%               models): from v in the same way (a model without an
%               unconditional variance, 'igarch', given by its parameters)
%     'Burn'    steps run and dropped before the first kept (default 0
%               from the last state, 500 from the unconditional variance)
%     'Origin'  with 'Start' 'last': the observation of the fit after
%               which the paths start (default its last)
%     'Shocks'  'model' (default): drawn from the fitted distribution;
%               'bootstrap': resampled from the fit's standardised
%               residuals; or a (Burn + T) x N matrix of shocks to use
%     'X', 'XVar'  future values of the model's regressors in the mean and
%               in the log-variance, T x k (required where the model has
%               them; the first row also serves the burn-in)
%     'Stationary'  true (default): a model whose persistence is 1 or more
%               (its variances grow without bound) is refused, but for a
%               model that holds it at 1 ('igarch'); false simulates it
%               all the same
%
%   A model given by its parameters is checked on the paths: a variance
%   that turns negative or infinite (parameters outside the model's
%   space) stops the call.
%   The result is a struct: y (returns), h (conditional variances), z
%   (shocks), e (residuals, as a fit computes them from y), each T x N;
%   expected_h, E h at each step in closed form where the model has it
%   (T x 1; Inf where it does not exist; empty elsewhere: see VOLPATHS);
%   and seed, start, burn, params and the model's description.
%
%   Example
%     y = dlmread('dem-gbp-returns.csv', ',', 1, 0);
%     fit = volfit(y, 'garch', 'Dist', 't');
%     sim = volsimulate(fit, 250, 1000, 'Seed', 7);
%     plot(sqrt(mean(sim.h, 2)))   % the mean path of the volatility
%
%   A multivariate fit of MVOLFIT: N paths of T steps on from its last
%   observation, or with 'Start', 'unconditional' from its unconditional
%   state (each variance at (I - sum(A + B))^-1 omega, the dynamic
%   correlation's Q at its target and no news before; 'Burn' steps run
%   and dropped, default 500 there, 0 from the last observation); options
%   Seed, Start, Burn, and X and XVar where a margin has regressors (a
%   cell of K of their T future values, [] for a series without, or one
%   T x m matrix for every series that has m; the first row over the
%   burn-in).  y and h T x K x N, covariance
%   K x K x T x N (each step's conditional covariance), expected_h (T x K),
%   seed; from MVOLPATHS, the same bits on every target.
%
%   See also VOLFIT, VOLFORECAST, VOLPATHS.

if nargin < 2
  error('vol:volsimulate:usage', 'volsimulate: call volsimulate(fit, T, N, ...).');
end
if nargin < 3 || isempty(N)
  N = 1;
end
count(T, 'T');
count(N, 'N');
T = double(T);
N = double(N);
if T * N > 2 ^ 28
  error('vol:volsimulate:usage', 'volsimulate: T x N = %d x %d are more values than a call simulates (2^28): fewer paths or shorter ones.', ...
        T, N);
end
multivariate = isstruct(model) && isscalar(model) && isfield(model, 'layout');  % a fit of MVOLFIT
if multivariate
  is_fit = true;
  origin = [];
else
  m = model_of(model, 'volsimulate');
  is_fit = m.is_fit;
  origin = m.nobs;
end
seed = 0; start = ''; burn = []; shocks = 'model'; X = []; XV = []; stationary = true; univariate = {};
if mod(numel(varargin), 2) ~= 0
  error('vol:volsimulate:options', 'volsimulate: options come in name-value pairs.');
end
for k = 1:2:numel(varargin)
  name = varargin{k};
  value = varargin{k + 1};
  if ~ischar(name)
    error('vol:volsimulate:options', 'volsimulate: option names must be strings.');
  end
  switch lower(name)
    case 'seed'
      if ~isnumeric(value) || ~isscalar(value) || ~(value >= 0 && value < 2 ^ 53) || value ~= round(value)
        error('vol:volsimulate:options', 'volsimulate: Seed must be an integer from 0 to 2^53 - 1.');
      end
      seed = double(value);
    case 'start'
      if isnumeric(value) && isreal(value) && isscalar(value) && value > 0 && value < Inf
        start = 'given';
        given_level = double(value);
      elseif ischar(value) && any(strcmpi(value, {'last', 'unconditional'}))
        start = lower(value);
      else
        error('vol:volsimulate:options', 'volsimulate: Start must be ''last'', ''unconditional'' or a variance (a positive number).');
      end
    case 'burn'
      if ~isnumeric(value) || ~isscalar(value) || ~(value >= 0) || value ~= round(value)
        error('vol:volsimulate:options', 'volsimulate: Burn must be a whole number.');
      end
      burn = double(value);
    case 'origin'
      origin = value;
      univariate{end + 1} = name;
    case 'shocks'
      shocks = value;
      univariate{end + 1} = name;
    case 'x'
      X = value;
    case 'xvar'
      XV = value;
    case 'stationary'
      stationary = flag_of(value, 'Stationary', 'volsimulate');
      univariate{end + 1} = name;
    otherwise
      error('vol:volsimulate:options', 'volsimulate: unknown option ''%s''.', name);
  end
end
if isempty(start)
  start = 'last';
  if ~is_fit
    start = 'unconditional';
  end
end
if isempty(burn)
  burn = 500 * strcmp(start, 'unconditional');
end
if multivariate
  if ~isempty(univariate)
    error('vol:volsimulate:options', 'volsimulate: a multivariate fit takes the options Seed, Start, Burn, X and XVar, not ''%s''.', ...
          univariate{1});
  end
  if strcmp(start, 'given')
    error('vol:volsimulate:options', 'volsimulate: a multivariate fit starts from its last state or its unconditional one: Start must be ''last'' or ''unconditional''.');
  end
  sim = mv_simulate(model, T, N, seed, start, burn, X, XV);
  return
end
% A model that holds its persistence at 1 (IGARCH) is simulated as it is:
% its variances grow by omega a step in expectation, and it has no
% unconditional variance to start from unless a fit gives its data's.
codes = volcodes();
integrated = codes.equalities(codes.model_codes == m.setup(1)) > 0 && abs(m.persistence - 1) <= 1e-9;
if integrated && strcmp(start, 'unconditional') && ~m.is_fit
  error('vol:volsimulate:options', ['volsimulate: the model holds its persistence at 1 and has no unconditional ', ...
         'variance: give ''Start'' as a variance, or simulate a fit.']);
end
if stationary && m.persistence >= 1 && ~integrated
  error('vol:volsimulate:model', ['volsimulate: the model''s persistence is %.6g, 1 or more: its variances grow ', ...
         'without bound (''Stationary'', false simulates it all the same).'], m.persistence);
end
if strcmp(start, 'last')
  if ~m.is_fit
    error('vol:volsimulate:options', 'volsimulate: a model given by its parameters has no last state: use ''Start'', ''unconditional''.');
  end
  if ~isnumeric(origin) || ~isscalar(origin) || origin ~= round(origin) || origin < m.AR + 1 || origin > m.nobs
    error('vol:volsimulate:options', 'volsimulate: Origin must be an observation of the fit, from %d to %d.', m.AR + 1, m.nobs);
  end
  state = fit_state(m, origin);
elseif strcmp(start, 'given')
  state = given_level;
else
  state = level(m, seed);
end
% The shocks' source: drawn (0), given (1) or resampled (2).
if ischar(shocks) && strcmpi(shocks, 'model')
  source = 0;
  pool = [];
elseif ischar(shocks) && strcmpi(shocks, 'bootstrap')
  if ~m.is_fit
    error('vol:volsimulate:options', 'volsimulate: a model given by its parameters has no residuals to resample: Shocks ''bootstrap'' needs a fit.');
  end
  source = 2;
  pool = m.z(isfinite(m.z));
elseif isnumeric(shocks) && isreal(shocks)
  if ~isequal(size(shocks), [burn + T, N]) || any(~isfinite(shocks(:)))
    error('vol:volsimulate:options', 'volsimulate: Shocks given must be a (Burn + T) x N = %d x %d matrix of finite values.', burn + T, N);
  end
  source = 1;
  pool = double(shocks);
else
  error('vol:volsimulate:options', 'volsimulate: Shocks must be ''model'', ''bootstrap'' or a matrix.');
end
[X, XV] = future_regressors(m, X, XV, T, burn, 'volsimulate');
try
  [y, h, e, z, v] = volpaths(m.setup, m.params, [T, N, burn, seed, source], state, pool, X, XV);
catch err
  % Too much work or memory, or an interrupt: in this function's words.
  error('vol:volsimulate:paths', 'volsimulate: %s', regexprep(err.message, '^volpaths: ', ''));
end
if ~m.is_fit && any(~(h(:) > 0 & h(:) < Inf))
  if m.persistence >= 1 && all(h(:) > 0)
    error('vol:volsimulate:model', 'volsimulate: the variances overflow on the paths: the model''s persistence is %.6g.', ...
          m.persistence);
  end
  error('vol:volsimulate:model', ['volsimulate: the model''s variance turns negative or undefined on the paths: its ', ...
         'parameters lie outside the model''s space.']);
end
if strcmp(start, 'given')
  start = given_level;
end
sim = struct('y', y, 'h', h, 'z', z, 'e', e, 'expected_h', v, 'seed', seed, 'start', start, 'burn', burn, ...
             'params', m.params, 'names', {m.names}, 'model', m.model, 'dist', m.dist, 'mean', m.mean);
end

function count(v, name)
if ~isnumeric(v) || ~isscalar(v) || ~(v >= 1 && v < Inf) || v ~= round(v)
  error('vol:volsimulate:usage', 'volsimulate: %s must be a positive whole number.', name);
end
end

% The unconditional variance: in closed form, else the sample variance
% of the fit's data, else the mean variance of a long path.
function v = level(m, seed)
v = m.unconditional_variance;
if isfinite(v) && v > 0
  return
end
if m.is_fit
  v = var(m.y);
  return
end
[X, XV] = deal(zeros(4000, size(m.X, 2)), zeros(4000, size(m.XVar, 2)));
[~, h] = volpaths(m.setup, m.params, [2000, 1, 2000, seed, 0], 1, [], X, XV);
v = mean(h);
end
