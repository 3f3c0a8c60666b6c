function fit = volfit(y, model, varargin)
% VOLFIT  Fit a volatility model by maximum likelihood.
%
%   fit = volfit(y)
%   fit = volfit(y, model, 'Name', value, ...)
%   fit = volfit(y, 'Name', value, ...)
%
%   Fits a model of the conditional variance of the returns y in one call
%   into the compiled engine (VOLENGINE): the optimisation under the
%   model's constraints on the exact gradient, Newton steps to finish, and
%   standard errors from the Hessian and from the sandwich (robust to a
%   wrong error distribution).  Where |e| enters the variance ('tarch',
%   'egarch', 'aparch' with delta below 2) with a constant mean, the
%   likelihood has a kink at mu = y(t) for every t (for 'aparch' with
%   delta above 1, in its curvature) and a local maximum of its own
%   between kinks; the engine then also searches the pieces nearest mu,
%   within three standard errors, and climbs again from a better one.
%   With 'aparch' and delta below 1 the kinks are cusps, and the maxima in
%   mu mostly sit on observations: the engine then holds mu on the best of
%   the nearest ones (unless a piece beside it holds a higher maximum),
%   and mu has no standard error (NaN; the message says so).
%
%   Models (the variance recursion, h(t) the conditional variance,
%   e(t) = y(t) - mu the residual):
%     'garch'  (default)  h(t) = omega + sum alpha(i) e(t-i)^2 + sum beta(j) h(t-j)
%     'gjr'    adds sum gamma(i) e(t-i)^2 on days of negative e(t-i)
%     'tarch'  the same recursion for the standard deviation sqrt(h(t)),
%              on |e(t-i)| in place of e(t-i)^2
%     'egarch' log h(t) = omega + sum alpha(i) z(t-i) + sum gamma(i) |z(t-i)|
%                       + sum beta(j) log h(t-j), z = e / sqrt(h); the |z|
%              terms are not centred (omega absorbs their mean); before the
%              sample z is 0
%     'aparch' sd(t)^delta = omega + sum alpha(i) |e(t-i)|^delta
%                        + sum gamma(i) |e(t-i)|^delta on negative days
%                        + sum beta(j) sd(t-j)^delta, sd = sqrt(h), with the
%              power delta estimated (or fixed with 'Delta')
%     'garch-m' GARCH(P, Q) with lambda sqrt(h(t)) in the mean (parameter
%              lambda), and MA terms of the mean's residuals ('MA')
%
%   Options (names are not case-sensitive):
%     'P', 'O', 'Q'  lag orders of the news terms (alpha), of the asymmetric
%                    terms (gamma; for 'egarch' the |z| terms) and of the
%                    lagged variances (beta); default 1, 1 (0 for 'garch'), 1
%     'Delta'        for 'aparch': a fixed power (0 < delta <= 4); [] (default)
%                    estimates it
%     'Dist'         error distribution: 'normal' (default), 't' (Student's
%                    t), 'ged' (generalised error) or 'skewt' (Hansen's
%                    skewed t); their shape parameters are estimated: nu,
%                    and for 'skewt' nu and skew
%     'Mean'         'constant' (default), 'zero' or 'arma': a constant, AR
%                    lags of y and MA lags of the residuals (the first AR
%                    observations start the AR terms: h and z are NaN there)
%     'AR', 'MA'     the orders of the 'arma' mean (default 1 and 1)
%     'X'            regressors of the mean, numel(y) x k (coefficients x1,
%                    x2, ... after mu)
%     'XVar'         for 'egarch': regressors of the log-variance, numel(y)
%                    x k (coefficients v1, v2, ... after the betas); with
%                    them the news terms divide e by h, not by sqrt(h)
%     'Presample'    [] (default): the squared residuals and variances
%                    before the sample are the sample mean of the squared
%                    residuals at the current mu, as in the accuracy
%                    benchmark of Fiorentini, Calzolari and Panattoni, and
%                    the asymmetric terms' series the sample mean of their
%                    own series; one value sets the squared residuals and
%                    variances, two set them apart, a third sets the
%                    asymmetric terms' squared residuals (by default half
%                    the first); always on the variance scale
%     'Start'        starting values, in the order of fit.names
%     'MaxEval'      the optimiser's budget of likelihood evaluations (2000)
%     'Stationary'   true (default): the persistence
%                    sum(alpha) + sum(gamma)/2 + sum(beta) stays below 1
%                    (for 'egarch', sum(beta))
%     'Optimise'     true (default); false evaluates the model at Start:
%                    its log-likelihood, standard errors and series there
%
%   The fit does not depend on the units of y (percent, decimals, ...):
%   the engine works in units of their standard deviation and reports the
%   results in those of y.
%
%   The result is a struct: params and names; se and se_robust, tstat and
%   pvalue (from the Hessian), tstat_robust and pvalue_robust; vcov and
%   vcov_robust; loglik, aic, bic; h (conditional variances) and z
%   (standardised residuals); iterations, converged, message, seconds;
%   and the model's description.  A fit that does not converge says so in
%   converged and message.  Print it with VOLSUMMARY, plot it with VOLPLOT.
%
%   Example
%     y = dlmread('dem-gbp-returns.csv', ',', 1, 0);
%     fit = volfit(y, 'gjr', 'Dist', 't');
%     volsummary(fit)
%
%   See also VOLSUMMARY, VOLPLOT, VOLENGINE.

started = tic;
models = {'garch', 'gjr', 'tarch', 'egarch', 'aparch', 'garch-m'};
if nargin < 2 || isempty(model)
  if nargin < 1
    error('volfit:usage', 'volfit: the data y are required: fit = volfit(y, model, ...).');
  end
  model = 'garch';
  variance = 1;
elseif ~ischar(model)
  error('volfit:model', 'volfit: the model must be a name: ''garch'', ''gjr'', ''tarch'', ''egarch'', ''aparch'' or ''garch-m''.');
else
  variance = find(strcmpi(model, models));
  if isempty(variance)
    if ~any(strcmpi(model, {'p', 'o', 'q', 'dist', 'mean', 'presample', 'start', 'maxeval', 'stationary', ...
                            'optimise', 'delta', 'ar', 'ma', 'x', 'xvar'}))
      error('volfit:model', 'volfit: unknown model ''%s'': the models are ''garch'', ''gjr'', ''tarch'', ''egarch'', ''aparch'' and ''garch-m''.', model);
    end
    % volfit(y, 'Name', value, ...): the default model with options.
    varargin = [{model}, varargin];
    model = 'garch';
    variance = 1;
  end
end
if ~isnumeric(y) || ~isreal(y) || ~isvector(y) || issparse(y)
  error('volfit:data', 'volfit: the data y must be a real numeric vector.');
end
y = double(y(:));
if ~all(isfinite(y))
  error('volfit:data', 'volfit: the data y hold NaN or Inf (at observation %d).', find(~isfinite(y), 1));
end

% The defaults; options, read with a plain loop, and their checks.
P = 1; O = double(variance > 1 && variance < 6); Q = 1; d = 0; mu = 1; mean = 'constant'; AR = 0; MA = 0;
presample = []; start = []; maxeval = 2000; stationary = true; optimise = true; delta = []; X = []; XV = [];
dists = {'normal', 't', 'ged', 'skewt'};
if ~isempty(varargin)
  if mod(numel(varargin), 2) ~= 0
    error('volfit:options', 'volfit: options come in name-value pairs.');
  end
  dist = 'normal';
  AR = [];
  MA = [];
  for k = 1:2:numel(varargin)
    name = varargin{k};
    value = varargin{k + 1};
    if ~ischar(name)
      error('volfit:options', 'volfit: option names must be strings.');
    end
    switch lower(name)
      case 'p'
        P = order(value, 'P');
      case 'o'
        O = order(value, 'O');
      case 'q'
        Q = order(value, 'Q');
      case 'x'
        X = regressors(value, numel(y), 'X');
      case 'xvar'
        XV = regressors(value, numel(y), 'XVar');
      case 'ar'
        AR = order(value, 'AR');
      case 'ma'
        MA = order(value, 'MA');
      case 'dist'
        dist = lower(text(value, 'Dist'));
      case 'mean'
        mean = lower(text(value, 'Mean'));
      case 'presample'
        presample = value;
      case 'start'
        start = value;
      case 'maxeval'
        if ~isnumeric(value) || ~isscalar(value) || ~(value >= 1)
          error('volfit:options', 'volfit: MaxEval must be a positive number.');
        end
        maxeval = double(value);
      case 'stationary'
        stationary = logical(value);
      case 'optimise'
        optimise = logical(value);
      case 'delta'
        if ~isempty(value) && (~isnumeric(value) || ~isscalar(value) || ~(value > 0 && value <= 4))
          error('volfit:options', 'volfit: Delta must be [] or a power above 0 and at most 4.');
        end
        delta = double(value);
      otherwise
        error('volfit:options', 'volfit: unknown option ''%s''.', name);
    end
  end
  if (variance == 1 || variance == 6) && O > 0
    error('volfit:options', 'volfit: the %s model has no asymmetric terms: O must be 0 (use ''gjr'').', models{variance});
  end
  d = find(strcmp(dist, dists)) - 1;
  if strcmp(dist, 'gaussian')
    d = 0;
  end
  if isempty(d)
    error('volfit:dist', 'volfit: unknown distribution ''%s'': the distributions are ''normal'', ''t'', ''ged'' and ''skewt''.', dist);
  end
  means = {'zero', 'constant', 'arma'};
  mu = find(strcmp(mean, means)) - 1;
  if isempty(mu)
    error('volfit:mean', 'volfit: unknown mean model ''%s'': the mean models are ''constant'', ''zero'' and ''arma''.', mean);
  end
  if variance == 6
    if mu == 2 || ~isempty(AR)
      error('volfit:options', 'volfit: the garch-m model takes a constant or zero mean, with MA terms (''MA'').');
    end
    AR = 0;
    if isempty(MA), MA = 0; end
  elseif mu ~= 2 && ~(isempty(AR) && isempty(MA))
    error('volfit:options', 'volfit: AR and MA are orders of the ''arma'' mean.');
  elseif mu == 2
    if isempty(AR), AR = 1; end
    if isempty(MA), MA = 1; end
  else
    AR = 0; MA = 0;
  end
  if ~isempty(delta) && variance ~= 5
    error('volfit:options', 'volfit: Delta is an option of the aparch model.');
  end
  if ~isempty(XV) && variance ~= 4
    error('volfit:options', 'volfit: XVar is an option of the egarch model.');
  end
  if ~optimise && isempty(start)
    error('volfit:start', 'volfit: Optimise false evaluates the model at Start: give Start.');
  end
  if ~isempty(presample) && (~isnumeric(presample) || numel(presample) > 3 || any(~(presample(:) > 0)) || any(~isfinite(presample(:))))
    error('volfit:presample', 'volfit: Presample must be [], or one to three positive values.');
  end
end
extra = {};
if variance == 5 && isempty(delta)
  extra = {'delta'};
elseif variance == 6
  extra = {'lambda'};
end
shapes = {{}, {'nu'}, {'nu'}, {'nu', 'skew'}};
names = parameter_names(mu > 0, size(X, 2), AR, MA, P, O, Q, size(XV, 2), [extra, shapes{d + 1}]);
n = numel(names);
need = AR + max([P, O, Q]) + n + 1;
if numel(y) < need
  error('volfit:data', 'volfit: %d observations are too few for this model: it needs at least %d.', numel(y), need);
end
if ~isempty(start)
  if ~isnumeric(start) || numel(start) ~= n || any(~isfinite(start(:)))
    error('volfit:start', 'volfit: Start must hold %d finite values, in the order %s.', n, strjoin(names, ', '));
  end
  start = double(start(:));
end
setup = [variance, d, mu, P, O, Q, maxeval, optimise, stationary, 0, AR, MA];
if ~isempty(delta)
  setup(10) = delta;
end
try
  [params, info, V, Vr, h, z] = volengine(y, setup, start, double(presample(:)), X, XV);
catch err
  msg = regexprep(err.message, '^volengine: ', '');
  if ~isempty(strfind(msg, 'Starting values are outside'))
    error('volfit:start', 'volfit: the starting values are infeasible: %s', msg);
  end
  error('volfit:engine', 'volfit: %s', msg);
end

se = sqrt(diag(V));
se_robust = sqrt(diag(Vr));
tstat = params ./ se;
tstat_robust = params ./ se_robust;
fit = struct('model', lower(model), 'dist', dists{d + 1}, 'mean', mean, 'P', P, 'O', O, 'Q', Q, 'delta', delta, ...
             'AR', AR, 'MA', MA, 'nobs', numel(y), 'presample', presample, 'params', params, 'names', {names(:)}, ...
             'se', se, 'se_robust', se_robust, 'tstat', tstat, 'pvalue', erfc(abs(tstat) / sqrt(2)), ...
             'tstat_robust', tstat_robust, 'pvalue_robust', erfc(abs(tstat_robust) / sqrt(2)), ...
             'vcov', V, 'vcov_robust', Vr, 'loglik', info(1), 'aic', -2 * info(1) + 2 * n, ...
             'bic', -2 * info(1) + n * log(numel(y) - AR), 'y', y, ...
             'h', [NaN(AR, 1); h], 'z', [NaN(AR, 1); z], ...  % the first AR observations start the AR terms
             'iterations', info(2), 'newton_steps', info(3), ...
             'converged', info(4) == 0, ...  % an evaluation (status 5) is not a converged fit
             'status', info(4), 'decrement', info(5), 'binding', info(6) - (info(7) > 0), 'message', message(info, maxeval), ...
             'seconds', 0);
fit.seconds = toc(started);
end

function v = order(value, name)
if ~isnumeric(value) || ~isscalar(value) || value < 0 || value ~= round(value) || value > 8
  error('volfit:options', 'volfit: %s must be a whole number from 0 to 8.', name);
end
v = double(value);
end

function X = regressors(value, T, name)
if ~isnumeric(value) || ~isreal(value) || issparse(value) || (~isempty(value) && size(value, 1) ~= T) || ...
   ndims(value) > 2 || any(~isfinite(value(:)))
  error('volfit:options', 'volfit: %s must be a real matrix of finite values with one row per observation.', name);
end
X = double(value);
end

function s = text(value, name)
if ~ischar(value)
  error('volfit:options', 'volfit: %s must be a string.', name);
end
s = value;
end

% The parameters' names in the engine's order: mu, x1.., ar1.., ma1..,
% omega, alpha1.., gamma1.., beta1.., v1.., then the extra names.  Orders
% are at most 8, so their digits index a string; one loop per block (the
% interpreter takes 29 us for a GARCH(1,1); sprintf, or a loop over a
% table of the blocks, 70 to 100 us).
function names = parameter_names(mu, kx, AR, MA, P, O, Q, kv, extra)
digit = '12345678';
names = cell(1, mu + kx + AR + MA + 1 + P + O + Q + kv);
i = 0;
if mu
  i = 1;
  names{1} = 'mu';
end
for k = 1:kx
  names{i + k} = sprintf('x%d', k);
end
i = i + kx;
for k = 1:AR
  names{i + k} = ['ar', digit(k)];
end
i = i + AR;
for k = 1:MA
  names{i + k} = ['ma', digit(k)];
end
i = i + MA + 1;
names{i} = 'omega';
for k = 1:P
  names{i + k} = ['alpha', digit(k)];
end
i = i + P;
for k = 1:O
  names{i + k} = ['gamma', digit(k)];
end
i = i + O;
for k = 1:Q
  names{i + k} = ['beta', digit(k)];
end
i = i + Q;
for k = 1:kv
  names{i + k} = sprintf('v%d', k);
end
names = [names, extra];
end

function s = message(info, maxeval)
switch info(4)
  case 0
    s = sprintf('converged: Newton decrement %.1e', info(5));
    binding = info(6) - (info(7) > 0);  % mu held on a cusp is no constraint of the model
    if binding > 0
      s = sprintf('%s, %d constraint(s) binding', s, binding);
    end
    if info(7) > 0
      s = [s, '; mu sits on an observation (a cusp of the likelihood: delta < 1), where it has no standard error'];
    end
  case 1
    s = sprintf('not converged: the evaluation limit was reached (MaxEval = %d)', maxeval);
  case 2
    s = 'not converged: the optimiser failed';
  case 3
    s = 'not converged: the Hessian is not negative definite at the end';
  case 4
    s = sprintf('not converged: stopped short, Newton decrement %.1e', info(5));
  otherwise
    s = 'evaluated at the given parameters';
end
end
