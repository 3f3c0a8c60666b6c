function f = volforecast(fit, H, varargin)
% VOLFORECAST  Forecast the variance, the mean, Value-at-Risk and expected shortfall.
%
%   f = volforecast(fit)
%   f = volforecast(fit, H, 'Name', value, ...)
%
%   Forecasts from a fit of VOLFIT, for the horizons 1 to H (default 10)
%   after the fit's last observation (or after 'Origin'): the expected
%   conditional variance E[h(t+k)], never exp(E log h).  The variance at
%   horizon 1 is known at the origin; beyond it, closed forms where they
%   exist:
%     'garch', 'gjr', 'garch-m' and 'aparch' with delta 2, any orders:
%        the recursion of E h with E[z^2; z < 0] of the errors
%     'tarch' and 'aparch' with delta 1, orders 1, 1, 1: the joint
%        recursion of the first two moments of the standard deviation
%     'egarch' with normal or GED errors, Q = 1 and no regressors: the
%        product of the news terms' moment generating functions
%   and elsewhere the mean of simulated paths, whose Monte Carlo standard
%   error is variance_se.  EGARCH with t or skewed t errors has no E h
%   beyond horizon 1 (E exp(c|z|) is infinite for the t): variance is NaN
%   there, variance_exists false, and the median and quantiles of the
%   simulated variances describe the forecast.
%
%   Value-at-Risk and expected shortfall at each level (the alpha-quantile
%   of the return and the mean return below it, so a loss is a negative
%   number): of the one-period return at each horizon (VaR, ES) and of the
%   cumulative return over horizons 1..k (VaR_cumulative, ES_cumulative).
%   At horizon 1 in closed form from the errors' distribution (VOLDIST);
%   beyond it from the simulated paths: given a path's past, the return is
%   its conditional mean plus sqrt(h) z, so the forecast's distribution
%   function is the paths' average of the errors' (conditional Monte
%   Carlo), whose quantile and shortfall are an order more precise than
%   the sample quantile of simulated returns (GARCH-t on DEM/GBP at the
%   default 10^4 paths: relative standard errors of the one-period 1% VaR
%   0.2% at horizon 2 and 0.5% at horizon 10, of the cumulative return's
%   1% to 2%).  Each comes with its Monte Carlo standard error (VaR_se,
%   ES_se, VaR_cumulative_se, ES_cumulative_se; 0 at horizon 1); 'Precision'
%   asks for one.
%
%   Options (names are not case-sensitive):
%     'Levels'    the VaR levels (default [0.01 0.05])
%     'Origin'    the observation after which to forecast (default the
%                 last): forecasts from inside the sample, at the fitted
%                 parameters, can be compared with what happened
%     'X', 'XVar' future values of the model's regressors, H x k
%                 (required where the model has them)
%     'Paths'     simulated paths (default 10000; H x Paths at most 2^28
%                 values)
%     'Seed'      the simulation's seed (default 0)
%     'Precision' a relative standard error the simulated VaR and ES must
%                 reach (for example 0.005): the paths are raised until
%                 they do (within 2^28 values; notes says where not)
%     'Bootstrap' B > 0: intervals for the variance forecasts and the VaR
%                 from parameter uncertainty, by Pascual, Romo and Ruiz's
%                 bootstrap: B series simulated from the fit with its
%                 resampled standardised residuals, each refitted, and the
%                 forecasts made from the data with each refit's
%                 parameters, each from Paths paths of the same shocks
%                 (common random numbers: the intervals' width is the
%                 parameters', not the simulation's) (default 0: none)
%     'Coverage'  the intervals' coverage (default 0.95)
%     'Progress'  true (default): progress of a bootstrap of more than a
%                 few seconds
%
%   The result is a struct: horizon, origin; variance, volatility
%   (its root), variance_se, variance_exists, variance_median and
%   variance_quantiles (5% and 95% of the simulated variances), mean and
%   mean_se; levels, VaR, ES, VaR_cumulative, ES_cumulative and their
%   standard errors (H x levels);
%   method (how the variance was forecast), notes; with 'Bootstrap',
%   variance_interval (H x 2) and VaR_interval (H x 2 x levels), the
%   intervals of the forecasts from parameter uncertainty alone;
%   predictive_interval (H x 2, the central Coverage of the future
%   return) and VaR_predictive (H x levels), of the predictive
%   distribution that carries parameter uncertainty (the refits' paths
%   pooled, 10^5 of them); the replicates, bootstrap_params (B x
%   parameters), bootstrap_variance (H x B) and bootstrap_VaR (H x
%   levels x B), NaN for a refit that failed; bootstrap (the number of
%   refits used, a count) and bootstrap_failed (the number that did not
%   converge, left out).  Print it with VOLSUMMARY, plot it with VOLPLOT.
%
%   A multivariate fit of MVOLFIT: the variances E h of each series in
%   closed form at every horizon; the covariances and correlations known
%   at horizon 1, beyond it the mean of the simulated paths' conditional
%   covariances (covariance_se their standard errors), the correlation
%   that of the covariance forecast, E[Sigma_ij] / sqrt(E h_i E h_j) (not
%   the mean of the paths' correlations E[R_ij]); and the VaR and ES of
%   the portfolio w' y ('Weights', default equal), in closed form at
%   horizon 1 (w' y is normal, or t with the model's nu) and beyond it by
%   the paths' mixture as for one series (given a path's past, w' y is
%   normal or t with the path's w' Sigma w).  Options: Levels, Paths,
%   Seed, Weights, and Origin (the fit's parameters filter its data up to
%   that observation, the variances as the fit's own, the presample the
%   fit's; a dynamic correlation's target is then the correlation of the
%   standardised residuals up to the origin, as its definition has it,
%   so that no later day enters the forecast); X and XVar, where a
%   margin has regressors, their H future values: a cell of K (H x m
%   each, [] for a series without) or one H x m matrix for every series
%   that has m of them.  The result: horizon,
%   origin, variance and volatility
%   (H x K), covariance, covariance_se, correlation and correlation_se
%   (K x K x H), mean, levels, portfolio (weights, mean, variance,
%   volatility, VaR, ES, VaR_cumulative, ES_cumulative and their standard
%   errors VaR_se, ...), method.
%
%   A struct array of fits (VOLFIT on many series) gives a struct array of
%   forecasts, with 'Parallel' and 'Progress' as VOLFIT takes them; a
%   series whose fit failed has its reason in error.
%
%   Example
%     y = dlmread('dem-gbp-returns.csv', ',', 1, 0);
%     fit = volfit(y, 'gjr', 'Dist', 't');
%     f = volforecast(fit, 20);
%     volsummary(f)
%
%   See also VOLFIT, VOLSIMULATE, VOLROLL, VOLBACKTEST.

if nargin < 1
  error('vol:volforecast:usage', 'volforecast: call volforecast(fit, H, ...).');
end
if nargin < 2
  H = [];
end
if isstruct(fit) && numel(fit) > 1
  % A batch of fits (VOLFIT on many series): a forecast of each.
  [workers, show, rest] = batch_options(varargin, 'volforecast');
  names = arrayfun(@(k) sprintf('series%d', k), 1:numel(fit), 'UniformOutput', false);
  if isfield(fit, 'series')
    names = {fit.series};
  end
  fits = num2cell(fit);
  for k = 1:numel(fits)
    if isfield(fits{k}, 'error') && ~isempty(fits{k}.error)
      fits{k} = struct('error', fits{k}.error);
    end
  end
  f = run_batch(@(one) volforecast(one, H, rest{:}), fits, names, workers, show, 'volforecast');
  return
end
if isstruct(fit) && isscalar(fit) && isfield(fit, 'error') && ~isempty(fit.error)
  error('vol:volforecast:fit', 'volforecast: the fit failed: %s', fit.error);
end
multivariate = isstruct(fit) && isfield(fit, 'layout');  % a fit of MVOLFIT
if ~isstruct(fit) || ~isfield(fit, 'setup') || ~isfield(fit, 'y')
  error('vol:volforecast:fit', 'volforecast: the first argument must be a fit of volfit or mvolfit.');
end
if ~multivariate
  fit = model_of(fit, 'volforecast');  % its fields checked against one another
end
if isempty(H)
  H = 10;
end
if ~isnumeric(H) || ~isscalar(H) || ~(H >= 1 && H < Inf) || H ~= round(H)
  error('vol:volforecast:usage', 'volforecast: the horizon H must be a positive whole number.');
end
H = double(H);
levels = [0.01 0.05]; origin = fit.nobs; X = []; XV = []; paths = 10000; seed = 0; B = 0; coverage = 0.95;
show = true; weights = []; univariate = {}; precision = [];
if mod(numel(varargin), 2) ~= 0
  error('vol:volforecast:options', 'volforecast: options come in name-value pairs.');
end
for k = 1:2:numel(varargin)
  name = varargin{k};
  value = varargin{k + 1};
  if ~ischar(name)
    error('vol:volforecast:options', 'volforecast: option names must be strings.');
  end
  switch lower(name)
    case 'levels'
      if ~isnumeric(value) || isempty(value) || any(~(value(:) > 0 & value(:) < 1))
        error('vol:volforecast:options', 'volforecast: Levels must lie strictly between 0 and 1.');
      end
      levels = double(value(:)');
    case 'origin'
      origin = value;
    case 'x'
      X = value;
    case 'xvar'
      XV = value;
    case 'weights'
      weights = value;
    case 'paths'
      if ~isnumeric(value) || ~isscalar(value) || ~(value >= 100) || value ~= round(value)
        error('vol:volforecast:options', 'volforecast: Paths must be a whole number of at least 100.');
      end
      paths = double(value);
    case 'precision'
      if ~isnumeric(value) || ~isscalar(value) || ~(value >= 1e-4 && value < 1)
        error('vol:volforecast:options', 'volforecast: Precision must be a relative standard error from 1e-4 to below 1 (0.005: 0.5%%).');
      end
      precision = double(value);
      univariate{end + 1} = name;
    case 'seed'
      seed = value;
    case 'bootstrap'
      if ~isnumeric(value) || ~isscalar(value) || ~(value >= 0 && value <= 1e6) || value ~= round(value)
        error('vol:volforecast:options', 'volforecast: Bootstrap must be a whole number of refits, at most 10^6.');
      end
      B = double(value);
      univariate{end + 1} = name;
    case 'coverage'
      if ~isnumeric(value) || ~isscalar(value) || ~(value > 0 && value < 1)
        error('vol:volforecast:options', 'volforecast: Coverage must lie strictly between 0 and 1.');
      end
      coverage = double(value);
    case 'progress'
      show = flag_of(value, 'Progress', 'volforecast');
    case 'parallel'
      % A batch's option; one fit runs alone.
    otherwise
      error('vol:volforecast:options', 'volforecast: unknown option ''%s''.', name);
  end
end
% The paths hold H x Paths values of each series: at most 2^28.
series = 1;
of = '';
if multivariate
  series = fit.K;
  of = sprintf(' of %d series', series);
end
if H * paths * series > 2 ^ 28
  error('vol:volforecast:options', ['volforecast: H x Paths = %d x %d%s are more values than a forecast ', ...
         'simulates (2^28): a shorter horizon or fewer paths.'], H, paths, of);
end
if multivariate
  if ~isempty(univariate)
    error('vol:volforecast:options', ['volforecast: a multivariate fit takes Levels, Paths, Seed, Weights, Origin, X ', ...
           'and XVar, not ''%s''.'], univariate{1});
  end
  if ~isnumeric(origin) || ~isscalar(origin) || origin ~= round(origin) || origin < 2 * fit.P + 4 || origin > fit.nobs
    error('vol:volforecast:options', 'volforecast: Origin must be an observation of the fit, from %d to %d.', ...
          2 * fit.P + 4, fit.nobs);
  end
  f = mv_forecast(mv_at(fit, origin), H, levels, paths, seed, weights, X, XV);
  return
end
if ~isempty(weights)
  error('vol:volforecast:options', 'volforecast: Weights are for a multivariate fit''s portfolio.');
end
if ~isnumeric(origin) || ~isscalar(origin) || origin ~= round(origin) || origin < fit.AR + 1 || origin > fit.nobs
  error('vol:volforecast:options', 'volforecast: Origin must be an observation of the fit, from %d to %d.', fit.AR + 1, fit.nobs);
end
fit.is_fit = true;
f = forecast(fit, H, origin, levels, paths, seed, X, XV, 0);
if ~isempty(precision)
  % Enough paths for the simulated VaR and ES to the relative standard
  % error asked (it falls as 1 / sqrt(paths)), within the 2^28 values.
  most = floor(2 ^ 28 / H);
  for attempt = 1:3
    worst = max(relative_se(f));
    if worst <= precision || paths >= most
      break
    end
    paths = min(most, ceil(paths * 1.2 * (worst / precision) ^ 2));
    f = forecast(fit, H, origin, levels, paths, seed, X, XV, 0);
  end
  if max(relative_se(f)) > precision
    f.notes{end + 1} = sprintf('the precision asked (%g) is not reached with %d paths: %.2g', precision, paths, ...
                               max(relative_se(f)));
  end
end
if B > 0
  f = bootstrap(f, fit, H, origin, levels, paths, seed, X, XV, B, coverage, show);
end
end

% The forecasts from the state after observation `origin`.
% lean: the variances and VaR alone, and the first `lean` paths' returns
% (a bootstrap's refits).
function f = forecast(fit, H, origin, levels, paths, seed, X, XV, lean)
sim = volsimulate(fit, H, paths, 'Origin', origin, 'Seed', seed, 'X', X, 'XVar', XV);
h1 = sim.h(1, 1);
mean1 = sim.y(1, 1) - sim.e(1, 1);  % the known mean of horizon 1
state = fit_state(fit, origin);

% E h in closed form where the model has it (VOLPATHS), else the paths'
% mean with its standard error.
notes = {};
variance_se = zeros(H, 1);
if isempty(sim.expected_h)
  method = 'simulation';
  variance = mean(sim.h, 2);
  variance_se = std(sim.h, 0, 2) / sqrt(paths);
else
  method = 'closed form';
  variance = sim.expected_h;
end
exists = isfinite(variance);
variance(~exists) = NaN;
variance_se(~exists) = NaN;
if ~all(exists)
  method = sprintf('closed form to horizon %d; E h does not exist beyond', find(~exists, 1) - 1);
  notes{end + 1} = sprintf(['E h does not exist from horizon %d on: the errors lack the moment it needs ', ...
                            '(for EGARCH, E exp(c|z|), infinite for the t); see variance_median and variance_quantiles'], ...
                           find(~exists, 1));
end
variance(1) = h1;
variance_se(1) = 0;
[mu, mean_se] = expected_mean(fit, state, sim, H, X);
mu(1) = mean1;
mean_se(1) = 0;

% Horizon 1 in closed form; beyond it the paths' mixture: given a path's
% past the return is its conditional mean plus sqrt(h) z (MIXTURE_TAIL),
% and the cumulative return the path's sum so far plus that.
shape = shape_params(fit);
m = sim.y - sim.e;
s = sqrt(sim.h);
beyond = 2:H;
[VaR, ES, VaR_se, ES_se] = deal(zeros(H, numel(levels)));
[es1, q1] = voldist('es', fit.dist, shape, levels);
VaR(1, :) = mean1 + sqrt(h1) * q1;
ES(1, :) = mean1 + sqrt(h1) * es1;
[VaR(beyond, :), ES(beyond, :), VaR_se(beyond, :), ES_se(beyond, :)] = ...
    mixture_tail(m(beyond, :), s(beyond, :), fit.dist, shape, levels);
if lean
  f = struct('variance', variance, 'VaR', VaR, 'returns', sim.y(:, 1:min(lean, paths)));
  return
end
before = cumsum(sim.y(1:end - 1, :), 1);  % the return so far, before horizon k
[VaRc, ESc, VaRc_se, ESc_se] = deal(VaR, ES, VaR_se, ES_se);
[VaRc(beyond, :), ESc(beyond, :), VaRc_se(beyond, :), ESc_se(beyond, :)] = ...
    mixture_tail(before + m(beyond, :), s(beyond, :), fit.dist, shape, levels);
sorted = sort(sim.h', 1)';
q = @(p) sorted(:, max(1, round(p * paths)));
f = struct('horizon', (1:H)', 'origin', origin, 'variance', variance, 'volatility', sqrt(variance), ...
           'variance_se', variance_se, 'variance_exists', exists, 'variance_median', q(0.5), ...
           'variance_quantiles', [q(0.05), q(0.95)], 'mean', mu, 'mean_se', mean_se, 'levels', levels, ...
           'VaR', VaR, 'ES', ES, 'VaR_cumulative', VaRc, 'ES_cumulative', ESc, 'VaR_se', VaR_se, 'ES_se', ES_se, ...
           'VaR_cumulative_se', VaRc_se, 'ES_cumulative_se', ESc_se, 'method', method, ...
           'notes', {notes}, 'paths', paths, 'seed', seed, 'model', fit.model, 'dist', fit.dist);
end

% The simulated VaR's and ES's standard errors relative to their values.
function r = relative_se(f)
r = abs([f.VaR_se(:); f.ES_se(:); f.VaR_cumulative_se(:); f.ES_cumulative_se(:)] ./ ...
        [f.VaR(:); f.ES(:); f.VaR_cumulative(:); f.ES_cumulative(:)]);
r(~isfinite(r)) = 0;
end

% The parameters named prefix1, prefix2, ... (or prefix itself), in order.
function v = block(fit, prefix)
hit = ~cellfun(@isempty, regexp(fit.names, ['^', prefix, '\d*$']));
v = fit.params(hit);
end

% E y(t + k): the mean's own recursion (AR terms of the expected values,
% MA terms of what happened), or for GARCH-M the mean equation on the
% simulated paths, y - e = mu + lambda sqrt(h) + MA terms, averaged (not
% the returns: their shocks would only add noise).
function [mu, se] = expected_mean(fit, state, sim, H, X)
se = zeros(H, 1);
if strcmp(fit.model, 'garch-m')
  m = sim.y - sim.e;
  mu = mean(m, 2);
  se = std(m, 0, 2) / sqrt(size(m, 2));
  return
end
level = zeros(H, 1);
c = block(fit, 'mu');
if ~isempty(c)
  level(:) = c;
end
if ~isempty(X)
  level = level + X * block(fit, 'x');
end
phi = block(fit, 'ar');
theta = block(fit, 'ma');
past = size(state, 1);
yy = [state(:, 1); zeros(H, 1)];
ee = [state(:, 2); zeros(H, 1)];
for k = 1:H
  t = past + k;
  s = level(k);
  for i = 1:numel(phi)
    s = s + phi(i) * yy(t - i);
  end
  for j = 1:numel(theta)
    s = s + theta(j) * ee(t - j);
  end
  yy(t) = s;
end
mu = yy(past + (1:H));
end

% Pascual, Romo and Ruiz: series simulated from the fit with its resampled
% standardised residuals, refitted; each refit's parameters filter the
% data and forecast from there, every refit from the same shocks (the
% forecast's seed), so that what differs between them is the parameters.
% The predictive distribution pools the first paths of every refit.
function f = bootstrap(f, fit, H, origin, levels, paths, seed, X, XV, B, coverage, show)
L = numel(levels);
V = NaN(H, B);
R = NaN(H, L, B);
theta = NaN(B, numel(fit.params));
pooled = max(1, min(paths, ceil(1e5 / B)));  % paths a refit gives the pool
pool = NaN(H, pooled, B);
failed = 0;
opts = [fit.options, {'Scores', false, 'Optimise', true}];
p = progress('volforecast: bootstrap', B, show);
for b = 1:B
  sim = volsimulate(fit, fit.nobs, 1, 'Start', 'unconditional', 'Burn', 500, 'Shocks', 'bootstrap', ...
                    'Seed', seed + b, 'X', fit.X, 'XVar', fit.XVar);
  try
    refit = volfit(sim.y, fit.model, opts{:}, 'Start', fit.params);
  catch
    refit.converged = false;
  end
  if ~refit.converged
    failed = failed + 1;
  else
    try
      again = volfit(fit.y, fit.model, opts{:}, 'Start', refit.params, 'Optimise', false);
      again.is_fit = true;
      g = forecast(again, H, origin, levels, paths, seed, X, XV, pooled);
      V(:, b) = g.variance;
      R(:, :, b) = g.VaR;
      theta(b, :) = refit.params';
      pool(:, :, b) = g.returns;
    catch
      failed = failed + 1;
    end
  end
  p = progress(p, b);
end
keep = ~isnan(V(1, :));
lo = (1 - coverage) / 2;
f.variance_interval = band(V(:, keep), lo);
f.VaR_interval = zeros(H, 2, L);
for l = 1:L
  f.VaR_interval(:, :, l) = band(reshape(R(:, l, keep), H, []), lo);
end
returns = sort(reshape(pool(:, :, keep), H, []), 2);
f.predictive_interval = band(returns, lo);
f.VaR_predictive = NaN(H, L);
if any(keep)
  for l = 1:L
    f.VaR_predictive(:, l) = lower_tail(returns, levels(l));
  end
end
f.bootstrap_params = theta;
f.bootstrap_variance = V;
f.bootstrap_VaR = R;
f.bootstrap = sum(keep);
f.bootstrap_failed = failed;
f.coverage = coverage;
end

% The lo and 1 - lo quantiles of each row.
function b = band(M, lo)
n = size(M, 2);
if n == 0
  b = NaN(size(M, 1), 2);
  return
end
M = sort(M', 1)';
b = [M(:, max(1, ceil(lo * n))), M(:, min(n, floor((1 - lo) * n) + 1))];
end
