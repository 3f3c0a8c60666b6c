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
%   The Hessian's row in mu is there taken across the kinks: central
%   differences of the gradient over a step that spans the 16 nearest
%   observations on each side (about a standard error at T = 2,000), so
%   that a maximum on a kink, where one piece's curvature is infinite, has
%   the standard error the profile likelihood gives (95% intervals of mu
%   cover 94.7-95.4% on simulated series; within one piece, 87.6-89.5%).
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
%     'nagarch' NAGARCH(P, Q): h(t) = omega + sum alpha(i) (e(t-i) -
%              theta sd(t-i))^2 + sum beta(j) h(t-j), the news shifted by
%              theta standard deviations before it is squared (theta > 0:
%              bad news raises the variance more); before the sample the
%              news term is its mean, (1 + theta^2) times the squared
%              residual's
%     'cgarch' the component GARCH(1, 1): a long-run level q(t) about which
%              the variance moves, h(t) = q(t) + alpha (e(t-1)^2 - q(t-1))
%              + beta (h(t-1) - q(t-1)), q(t) = omega + rho q(t-1)
%              + phi (e(t-1)^2 - h(t-1)) (parameters rho, the long run's
%              persistence, and phi), with alpha + beta <= rho - 0.01 (at
%              alpha + beta = rho the model is GARCH(1, 1) and rho is not
%              identified) and phi <= beta; the variance is a GARCH(2, 2) recursion in its
%              parameters, whose two presample days' squared residuals and
%              variances are the presample value
%     'igarch' IGARCH(P, Q): GARCH(P, Q) with sum alpha(i) + sum beta(j)
%              held at 1 (the standard errors are those on that plane,
%              aic and bic count one parameter fewer); the variance has no
%              unconditional level and its forecasts grow by omega a step
%     'figarch' FIGARCH(1, d, 1): (1 - beta L) h(t) = omega + (1 - beta L
%              - (1 - phi L) (1 - L)^d) e(t)^2, alpha1 its phi and d its
%              own parameter in [0, 1] (0: GARCH(1, 1) with alpha =
%              phi - beta), run as the ARCH(inf) recursion h(t) =
%              omega / (1 - beta) + sum lambda(k) e(t-k)^2 truncated at
%              1,000 lags, before the sample the presample value as the
%              squared residuals; every weight stays at or above 0
%              (beta - d <= phi <= (2 - d) / 3 as constraints, the rest
%              by the weights)
%
%   Options (names are not case-sensitive):
%     'P', 'O', 'Q'  lag orders of the news terms (alpha), of the asymmetric
%                    terms (gamma; for 'egarch' the |z| terms) and of the
%                    lagged variances (beta); default 1, 1 (0 for the models
%                    without asymmetric terms: 'garch', 'garch-m', 'nagarch',
%                    'cgarch', 'igarch' and 'figarch'), 1
%     'Delta'        for 'aparch': a fixed power (0 < delta <= 4); [] (default)
%                    estimates it
%     'Dist'         error distribution, with unit variance: 'normal'
%                    (default), 't' (Student's t with nu > 2 degrees of
%                    freedom), 'ged' (generalised error with shape nu: 2
%                    the normal, below 2 heavier tails) or 'skewt' (Hansen's
%                    skewed t: nu, and skew, Hansen's lambda in (-1, 1), 0
%                    the t, below 0 a longer left tail), or 'snorm', 'sstd'
%                    and 'sged', the normal, the t (nu) and the GED (nu)
%                    skewed by xi > 0, the ratio of the right half's scale
%                    to the left's (1 symmetric, below 1 a longer left
%                    tail), fGarch's distributions of those names, or 'jsu'
%                    (Johnson's SU: skew and tail, its gamma and delta;
%                    tail > 0, small for heavy tails), or 'snig' (the
%                    normal inverse Gaussian: zeta > 0, small for heavy
%                    tails, and skew in (-1, 1), above 0 a longer right
%                    tail: fGarch's snig, skew its rho), or 'ghst' (the
%                    generalised hyperbolic skewed t: nu > 4, and skew,
%                    any real, 0 the t, below 0 a heavy left tail falling
%                    as |z|^(-nu/2 - 1) and a light right one); their shape parameters are
%                    estimated (VOLDIST: their densities,
%                    distribution functions and quantiles)
%     'Mean'         'constant' (default), 'zero' or 'arma': a constant, AR
%                    lags of y and MA lags of the residuals (the first AR
%                    observations start the AR terms: h and z are NaN there)
%     'AR', 'MA'     the orders of the 'arma' mean (default 1 and 1)
%     'X'            regressors of the mean, numel(y) x k (coefficients x1,
%                    x2, ... after mu)
%     'XVar'         for 'egarch': regressors of the log-variance, numel(y)
%                    x k (coefficients v1, v2, ... after the betas): their
%                    terms v' x(t) join the log-variance, the rest of the
%                    model EGARCH's (with the coefficients at 0, EGARCH)
%     'Presample'    [] (default): the squared residuals and variances
%                    before the sample are the sample mean of the squared
%                    residuals at the current mu, as in the accuracy
%                    benchmark of Fiorentini, Calzolari and Panattoni, and
%                    the asymmetric terms' series the sample mean of their
%                    own series; one value sets the squared residuals and
%                    variances, two set them apart, a third sets the
%                    asymmetric terms' squared residuals (by default half
%                    the first); always on the variance scale.  'garch'
%                    and 'nagarch' use two, 'gjr', 'tarch' and 'aparch' three, 'egarch'
%                    and 'garch-m' one (the variance: their news before
%                    the sample is 0)
%     'Start'        starting values, in the order of fit.names
%     'Fix'          parameters held at given values, {'name', value, ...}
%                    with the names of fit.names (for example {'omega',
%                    0.01, 'nu', 8}); they have no standard errors
%     'MaxEval'      the budget of the whole search: likelihood evaluations
%                    with the gradient (10000), the optimiser's, the Newton
%                    steps' and their Hessians' (and the kink searches'),
%                    the last gradient and Hessian (for the verdict and the
%                    standard errors) beyond it; a fit that runs out says
%                    so with the Newton decrement there, unless it had
%                    reached the maximum
%     'Stationary'   true (default): the persistence stays below 1: the
%                    news terms weighted by the errors' moments,
%                    sum alpha(i) E|z|^d + sum gamma(i) E[|z|^d; z < 0]
%                    + sum beta(j), d = 2 ('garch', 'gjr', 'garch-m'), 1
%                    ('tarch') or delta ('aparch', which then also keeps
%                    delta below t errors' nu, where E|z|^delta ends);
%                    for 'egarch', sum(beta); for 'nagarch',
%                    (1 + theta^2) sum alpha(i) + sum beta(j); for
%                    'cgarch', rho (the larger of its roots rho and
%                    alpha + beta); 'igarch' holds it at 1 whatever
%                    'Stationary' says; for 'figarch', the truncated
%                    weights' sum (below 1)
%     'Optimise'     true (default); false evaluates the model at Start:
%                    its log-likelihood, standard errors and series there
%     'Scores'       true: fit.scores holds each observation's score at the
%                    estimates (a row per observation, as VOLDIAG's
%                    stability test takes them; false, the default, leaves
%                    it empty and spares a pass)
%
%   Many series: y a T x N matrix (a series per column), a cell array of
%   series (of any lengths) or a table (a series per variable) fits each,
%   into a struct array of fits in the same order with the series' names
%   (series: 'Names', a cell array of one name a series, else the table's
%   variables', else series1, series2, ...) and error ('' where the fit
%   ran; a series that cannot be fitted has its reason there, converged
%   false, and the batch goes on).  NaN before a series' first observation
%   is trimmed; NaN inside a series is its error.  Options no series could
%   take (an unknown model, option or distribution) are refused at once,
%   before any fit, with the error a single series gets.  The batch goes
%   to the engine in a few calls, which fit the series on 'Threads'
%   threads (the machine's cores by default); the results are those of the
%   series fitted one by one, to the bit, whatever the number of threads
%   (seconds: the batch's time, shared among its fits).  With regressors
%   ('X', 'XVar') or 'Scores', the series are fitted one by one;
%   'Parallel', true (or a number of workers) fits them on Octave's
%   parallel package's processes instead (the same results).  'Progress',
%   false silences a long batch's progress.
%   Beyond one machine: VOLBATCH.
%
%   The fit does not depend on the units of y (percent, decimals, ...):
%   the engine works in units of their standard deviation and reports the
%   results in those of y.
%
%   The result is a struct: params and names; se and se_robust, tstat and
%   pvalue (from the Hessian), tstat_robust and pvalue_robust; vcov and
%   vcov_robust; loglik, aic, bic; h (conditional variances) and z
%   (standardised residuals); persistence (as 'Stationary' defines it),
%   unconditional_variance (omega / (1 - persistence) for 'garch', 'gjr',
%   'garch-m', 'nagarch', 'cgarch' and 'aparch' with delta 2; E[sd^2] from the errors' moments
%   for 'tarch' of orders 1, 1, 1 and 'aparch' with delta 1; for 'figarch'
%   the truncated recursion's, omega / (1 - beta) / (1 - persistence); Inf
%   where it does not exist ('igarch'), NaN where the model has no closed
%   form) and half_life
%   (the days a shock takes to lose half its effect);
%   fixed (the names Fix holds), scores, options (the options given);
%   setup (the engine's setup vector), X and XVar (the regressors);
%   iterations, converged, message, seconds;
%   and the model's description.  A fit that does not converge says so in
%   converged and message.  Print it with VOLSUMMARY, plot it with VOLPLOT.
%
%   Example
%     y = dlmread('dem-gbp-returns.csv', ',', 1, 0);
%     fit = volfit(y, 'gjr', 'Dist', 't');
%     volsummary(fit)
%
%   See also VOLSUMMARY, VOLPLOT, VOLDIAG, VOLDIST, VOLENGINE.

started = tic;
if nargin >= 1 && ~(isnumeric(y) && isvector(y))  % a single series goes straight on
  [series, labels, batch] = series_of(y);
  if batch
    if nargin < 2
      model = [];
    elseif ischar(model) && any(strcmpi(model, [option_names(), {'names'}]))
      % volfit(Y, 'Name', value, ...): the default model with options
      varargin = [{model}, varargin];
      model = [];
    end
    [workers, show, rest, threads] = batch_options(varargin, 'volfit');
    at = find(strcmpi(rest(1:2:end - 1), 'names'));
    if ~isempty(at)
      labels = names_option(rest{2 * at(end)}, numel(series), 'volfit');
      rest(2 * at(end) - 1:2 * at(end)) = [];
    end
    if workers == 1 && in_engine(rest)
      fit = engine_batch(y, series, labels, model, rest, threads, show);
    else
      fit = run_batch(@(s) volfit(s, model, rest{:}), series, labels, workers, show, 'volfit');
    end
    return
  end
end
if nargin < 1
  error('vol:volfit:usage', 'volfit: the data y are required: fit = volfit(y, model, ...).');
end
if nargin < 2
  model = [];
end
if ~isnumeric(y) || ~isreal(y) || ~isvector(y) || issparse(y)
  error('vol:volfit:data', 'volfit: the data y must be a real numeric vector.');
end
y = double(y(:));
if ~all(isfinite(y))
  error('vol:volfit:data', 'volfit: the data y hold NaN or Inf (at observation %d).', find(~isfinite(y), 1));
end
plan = read_plan(model, varargin, numel(y));
try
  if plan.scores
    [params, info, V, Vr, h, z, scores] = volengine(y, plan.setup, plan.start, plan.presample, plan.X, plan.XVar, plan.fixed);
  else
    [params, info, V, Vr, h, z] = volengine(y, plan.setup, plan.start, plan.presample, plan.X, plan.XVar, plan.fixed);
    scores = [];
  end
catch err
  engine_error(err);
end
codes = plan.codes;
it = codes.info;
st = codes.status;
switch info(it.status)
  case st.outside_space
    error('vol:volfit:start', 'volfit: the starting values are outside the parameter space of the model.');
  case st.fixed_outside
    i = info(it.held);
    error('vol:volfit:options', 'volfit: Fix holds %s at %g, outside the parameter space of the model.', plan.names{i}, plan.fixed(i));
  case st.infeasible
    error('vol:volfit:engine', 'volfit: the likelihood is not defined at the starting values.');
end
if plan.AR > 0  % the first AR observations start the AR terms
  h = [NaN(plan.AR, 1); h];
  z = [NaN(plan.AR, 1); z];
end
fit = fits_of(plan, {y}, params, info, V, Vr, {h}, {z}, scores);
fit.seconds = toc(started);
end

% The engine's refusal as volfit's: its sentence inside volfit's, lower
% case unless it opens with a name in capitals (AR, MA).
function engine_error(err)
msg = regexprep(err.message, '^volengine: ', '');
if numel(msg) > 1 && any(msg(2) == 'abcdefghijklmnopqrstuvwxyz')
  msg(1) = lower(msg(1));
end
error('vol:volfit:engine', 'volfit: %s', msg);
end

% Whether the engine fits a batch with these options by itself: not with
% regressors (a series' own rows) nor each observation's scores.
function ok = in_engine(args)
ok = true;
for k = 1:2:numel(args) - 1
  if ischar(args{k}) && (any(strcmpi(args{k}, {'x', 'xvar'})) && ~isempty(args{k + 1}) || ...
                         strcmpi(args{k}, 'scores') && ~isequal(args{k + 1}, false))
    ok = false;
  end
end
end

% A batch in the engine: the series as the columns of one matrix (NaN
% above a shorter one), fitted on the threads a few hundred at a time
% (progress between), the fits built together.  A series the engine
% refuses, or whose fit cannot start, goes through VOLFIT alone, whose
% error its entry keeps, as one by one.
function fits = engine_batch(y, series, labels, model, rest, threads, show)
n = numel(series);
if isempty(rest)
  rest = {};  % as a call's varargin has no options: 0 x 0
end
plan = read_plan(model, rest, 0);
if isnumeric(y)
  Y = double(y);
else
  lengths = cellfun(@numel, series);
  good = cellfun(@(s) isnumeric(s) && isreal(s) && isvector(s) && ~issparse(s), series);
  Y = NaN(max([lengths(good), 0]), n);
  for k = find(good)
    Y(end - lengths(k) + 1:end, k) = series{k};
  end
end
codes = plan.codes;
status = codes.info.status;
started = tic;
p = progress('volfit', n, show);
% The first call takes a few series a thread; the next ones about a
% second's work at the rate so far, so that progress comes every so often
% and the calls cost little.
parts = {};
fitted = false(1, n);
done = 0;
step = 8 * threads;
while done < n
  cols = done + 1:min(done + step, n);
  try
    [params, info, V, Vr, H, Z] = volengine(Y(:, cols), plan.setup, plan.start, plan.presample, [], [], plan.fixed, threads);
  catch err
    engine_error(err);
  end
  done = cols(end);
  step = max(step, round(done / max(toc(started), 1e-3)));
  ok = info(status, :) < codes.status.infeasible;
  fitted(cols) = ok;
  if any(ok)
    at = find(ok);
    [~, first] = max(~isnan(Y(:, cols(at))), [], 1);  % each series' first observation's row
    ys = tails(Y(:, cols(at)), first);
    hs = tails(H(:, at), first);
    zs = tails(Z(:, at), first);
    blocks = reshape(1:numel(cols) * plan.n, plan.n, numel(cols));
    parts{end + 1} = fits_of(plan, ys, params(:, ok), info(:, ok), V(:, blocks(:, ok)), Vr(:, blocks(:, ok)), hs, zs, []);
  end
  p = progress(p, done);
end
fields = {'error'};
if any(fitted)
  fits = [parts{:}];
  [fits.seconds] = deal(toc(started) / max(n, 1));  % the batch's time, shared among its fits
  [fits.error] = deal(char(zeros(0, 0)));  % an empty string as a field holds it (a literal '' is another type to Octave's save)
  fields = fieldnames(fits);
  fits(find(fitted)) = fits;
end
if ~all(fitted)
  for k = find(~fitted)
    r = batch_item(@(s) volfit(s, model, rest{:}), series{k});
    if ~isempty(r.error)
      r = failed_entry(fields, r.error);
    end
    fits(k) = r;
  end
end
[fits.series] = labels{:};
fits = reshape(fits, size(series));
end

% Column j of M from row first(j) on, a cell a column (series of one
% length at once).
function c = tails(M, first)
if all(first == first(1))
  c = num2cell(M(first(1):end, :), 1);
else
  c = arrayfun(@(j) M(first(j):end, j), 1:numel(first), 'UniformOutput', false);
end
end

% The options' names, in lower case.
function names = option_names()
names = {'p', 'o', 'q', 'dist', 'mean', 'presample', 'start', 'fix', 'maxeval', 'stationary', ...
         'optimise', 'delta', 'ar', 'ma', 'x', 'xvar', 'scores', 'parallel', 'progress', 'threads'};
end

% What the options ask, read once for any number of series: the model,
% its orders, distribution and mean, the parameters' names, the engine's
% setup and inputs.  T: the series' length (the regressors' rows).
function plan = read_plan(model, args, T)
% The engine's codes, and the setup's places of volfit's options, once
% a session.
persistent codes slots
if isempty(codes)
  codes = volcodes();
  at = codes.setup;
  slots = [at.variance, at.dist, at.mean, at.P, at.O, at.Q, at.maxeval, at.optimise, at.stationary, at.AR, at.MA, at.delta];
end
models = codes.models;
if isempty(model)
  model = 'garch';
elseif ~ischar(model)
  error('vol:volfit:model', 'volfit: the model must be a name: %s.', names_list(models, 'or'));
elseif ~any(strcmpi(model, models))
  if ~any(strcmpi(model, option_names()))
    error('vol:volfit:model', 'volfit: unknown model ''%s'': the models are %s.', model, names_list(models, 'and'));
  end
  % volfit(y, 'Name', value, ...): the default model with options.
  args = [{model}, args];
  model = 'garch';
end
model = lower(model);
which = strcmp(model, models);

% The defaults; options, read with a plain loop, and their checks.  What
% the options make together (orders, means, regressors, the sample's
% length) is checked by the engine, once.
P = 1; O = double(codes.asymmetric(which)); Q = 1; mean = 'constant'; AR = []; MA = []; dist = 'normal';
presample = []; start = []; fix = {}; maxeval = 10000; want_scores = false; stationary = true; optimise = true; delta = []; X = []; XV = [];
if mod(numel(args), 2) ~= 0
  error('vol:volfit:options', 'volfit: options come in name-value pairs.');
end
for k = 1:2:numel(args)
  name = args{k};
  value = args{k + 1};
  if ~ischar(name)
    error('vol:volfit:options', 'volfit: option names must be strings.');
  end
  switch lower(name)
    case 'p'
      P = order(value, 'P');
    case 'o'
      O = order(value, 'O');
    case 'q'
      Q = order(value, 'Q');
    case 'x'
      X = regressors(value, T, 'X');
    case 'xvar'
      XV = regressors(value, T, 'XVar');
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
    case 'fix'
      if ~iscell(value) || mod(numel(value), 2) ~= 0
        error('vol:volfit:options', 'volfit: Fix must be a cell of parameter names and values: {''name'', value, ...}.');
      end
      fix = value;
    case 'maxeval'
      if ~isnumeric(value) || ~isscalar(value) || ~(value >= 1)
        error('vol:volfit:options', 'volfit: MaxEval must be a positive number.');
      end
      maxeval = double(value);
    case 'stationary'
      stationary = flag_of(value, 'Stationary', 'volfit');
    case 'optimise'
      optimise = flag_of(value, 'Optimise', 'volfit');
    case 'scores'
      want_scores = flag_of(value, 'Scores', 'volfit');
    case {'parallel', 'progress', 'threads'}
      % A batch's options (VOLFIT on many series); one series runs alone.
    case 'delta'
      if ~isempty(value) && (~isnumeric(value) || ~isscalar(value) || ~(value > 0 && value <= 4))
        error('vol:volfit:options', 'volfit: Delta must be [] or a power above 0 and at most 4.');
      end
      delta = double(value);
    otherwise
      error('vol:volfit:options', 'volfit: unknown option ''%s''.', name);
  end
end
if strcmp(dist, 'gaussian')
  dist = 'normal';
end
d = find(strcmp(dist, codes.dists));
if isempty(d)
  error('vol:volfit:dist', 'volfit: unknown distribution ''%s'': the distributions are %s.', dist, names_list(codes.dists, 'and'));
end
mu = find(strcmp(mean, codes.means));
if isempty(mu)
  error('vol:volfit:mean', 'volfit: unknown mean model ''%s'': the mean models are ''constant'', ''zero'' and ''arma''.', mean);
end
% The ARMA mean's orders default to 1 and 1; elsewhere to none.
arma = strcmp(mean, 'arma');
if isempty(AR), AR = double(arma); end
if isempty(MA), MA = double(arma); end
% Delta fixes the power, the model's own parameter where it has one.
own = codes.own(which);
if ~isempty(own{1})
  own = strsplit(own{1}, ',');  % the model's own parameters, by name
end
if ~isempty(delta)
  if ~strcmp(own{1}, 'delta')
    error('vol:volfit:options', 'volfit: Delta is an option of the aparch model.');
  end
  own = {};
elseif isempty(own{1})
  own = {};
end
if ~optimise && isempty(start)
  error('vol:volfit:start', 'volfit: Optimise false evaluates the model at Start: give Start.');
end
if ~isempty(presample) && (~isnumeric(presample) || numel(presample) > 3 || any(~(presample(:) > 0)) || any(~isfinite(presample(:))))
  error('vol:volfit:presample', 'volfit: Presample must be [], or one to three positive values.');
end
names = parameter_names(~strcmp(mean, 'zero'), size(X, 2), AR, MA, P, O, Q, size(XV, 2), [own, codes.shapes{d}]);
n = numel(names);
if ~isempty(start)
  if ~isnumeric(start) || numel(start) ~= n || any(~isfinite(start(:)))
    error('vol:volfit:start', 'volfit: Start must hold %d finite values, in the order %s.', n, strjoin(names, ', '));
  end
  start = double(start(:));
end
% Fix: the parameters held at values, NaN where estimated.
fixed = [];
if ~isempty(fix)
  fixed = NaN(n, 1);
  for k = 1:2:numel(fix)
    i = find(strcmp(fix{k}, names));
    if ~ischar(fix{k}) || isempty(i)
      error('vol:volfit:options', 'volfit: Fix names no parameter ''%s'' of this model (its parameters: %s).', ...
            num2str(fix{k}), strjoin(names, ', '));
    end
    if ~isnumeric(fix{k + 1}) || ~isscalar(fix{k + 1}) || ~isfinite(fix{k + 1})
      error('vol:volfit:options', 'volfit: Fix''s value of %s must be a finite number.', fix{k});
    end
    fixed(i) = double(fix{k + 1});
  end
end
setup = zeros(1, codes.setup_count);
setup(slots(1:11)) = [codes.model_codes(which), codes.dist_codes(d), codes.mean_codes(mu), P, O, Q, maxeval, optimise, stationary, AR, MA];
if ~isempty(delta)
  setup(slots(12)) = delta;
end
held_names = {};
if ~isempty(fixed)
  held_names = names(~isnan(fixed))';
end
plan = struct('codes', codes, 'model', model, 'dist', dist, 'mean', mean, 'P', P, 'O', O, 'Q', Q, 'delta', delta, ...
              'AR', AR, 'MA', MA, 'presample', double(presample(:)), 'given_presample', presample, ...
              'names', {names(:)}, 'n', n, 'start', start, 'fixed', fixed, 'held_names', {held_names}, ...
              'k', n - codes.equalities(which), ...  % the criteria's count: less the equalities the model holds (IGARCH's sum)
              'maxeval', maxeval, 'scores', want_scores, 'options', {args}, 'setup', setup, 'X', X, 'XVar', XV);
end

% The fits of N series from the engine's outputs for them: ys, hs and zs
% cells of the series, their variances and standardised residuals (NaN
% where the AR terms start), params and info a column per fit, V and Vr
% their covariances side by side; scores (one fit's) or [].  Built
% together, field by field, into a 1 x N struct array.
function fits = fits_of(plan, ys, params, info, V, Vr, hs, zs, scores)
codes = plan.codes;
it = codes.info;
[n, N] = size(params);
if N == 1
  se = sqrt(diag(V));
  se_robust = sqrt(diag(Vr));
  nobs = numel(ys{1});
  last = hs{1}(end);
else
  diagonal = bsxfun(@plus, (1:(n + 1):n * n)', (0:N - 1) * n * n);  % each block's diagonal
  se = sqrt(V(diagonal));
  se_robust = sqrt(Vr(diagonal));
  nobs = cellfun('prodofsize', ys);
  last = zeros(1, N);
  for k = 1:N
    last(k) = hs{k}(end);
  end
end
tstat = params ./ se;
tstat_robust = params ./ se_robust;
pvalue = erfc(abs(tstat) / sqrt(2));
pvalue_robust = erfc(abs(tstat_robust) / sqrt(2));
loglik = info(it.loglik, :);
status = info(it.status, :);
persistence = info(it.persistence, :);
% The days a shock takes to lose half its effect on the variance: Inf at
% a persistence of 1 or more.
half = NaN(1, N);
half(persistence >= 1) = Inf;
decays = persistence > 0 & persistence < 1;
half(decays) = log(0.5) ./ log(persistence(decays));
aic = -2 * loglik + 2 * plan.k;
bic = -2 * loglik + plan.k * log(nobs - plan.AR);
seal = fit_seal(plan.model, plan.setup, nobs, params, last);  % a forecast or a simulation refuses the fit where its fields change
evaluations = info(it.evaluations, :);
steps = info(it.newton_steps, :);
decrement = info(it.decrement, :);
binding = info(it.binding, :);
unconditional = info(it.unconditional, :);
converged = status == codes.status.converged;  % an evaluation is not a converged fit
if N == 1
  message = message_of(codes, info, status, plan.maxeval, plan.names);
else
  message = messages(codes, info, plan.maxeval, plan.names);
end
% Many fits: each value a fit's own as a cell a fit, which STRUCT deals
% out (one fit's values go in as they are).
if N > 1
  each = cellfun(@num2cell, {nobs, loglik, status, persistence, half, aic, bic, seal, evaluations, steps, ...
                             decrement, binding, unconditional, converged}, 'UniformOutput', false);
  [nobs, loglik, status, persistence, half, aic, bic, seal, evaluations, steps, decrement, binding, unconditional, ...
   converged] = each{:};
  each = cellfun(@(x) num2cell(x, 1), {params, se, se_robust, tstat, tstat_robust, pvalue, pvalue_robust}, ...
                 'UniformOutput', false);
  [params, se, se_robust, tstat, tstat_robust, pvalue, pvalue_robust] = each{:};
  V = reshape(num2cell(reshape(V, n, n, N), [1 2]), 1, N);
  Vr = reshape(num2cell(reshape(Vr, n, n, N), [1 2]), 1, N);
end
fits = struct('model', plan.model, 'dist', plan.dist, 'mean', plan.mean, 'P', plan.P, 'O', plan.O, 'Q', plan.Q, ...
              'delta', plan.delta, 'AR', plan.AR, 'MA', plan.MA, 'nobs', nobs, 'presample', plan.given_presample, ...
              'params', params, 'names', {plan.names}, 'se', se, 'se_robust', se_robust, 'tstat', tstat, 'pvalue', pvalue, ...
              'tstat_robust', tstat_robust, 'pvalue_robust', pvalue_robust, 'vcov', V, 'vcov_robust', Vr, ...
              'loglik', loglik, 'aic', aic, 'bic', bic, 'y', ys, 'h', hs, 'z', zs, ...
              'iterations', evaluations, 'newton_steps', steps, 'converged', converged, ...
              'status', status, 'decrement', decrement, 'binding', binding, 'message', message, ...
              'persistence', persistence, 'unconditional_variance', unconditional, ...
              'half_life', half, 'fixed', {plan.held_names}, ...
              'scores', scores, 'options', {plan.options}, 'setup', plan.setup, 'X', plan.X, 'XVar', plan.XVar, 'seconds', 0, ...
              'seal', seal);
end

function v = order(value, name)
if ~isnumeric(value) || ~isscalar(value) || value < 0 || value ~= round(value) || value > 8
  error('vol:volfit:options', 'volfit: %s must be a whole number from 0 to 8.', name);
end
v = double(value);
end

function X = regressors(value, T, name)
if ~isnumeric(value) || ~isreal(value) || issparse(value) || (~isempty(value) && size(value, 1) ~= T) || ...
   ndims(value) > 2 || any(~isfinite(value(:)))
  error('vol:volfit:options', 'volfit: %s must be a real matrix of finite values with one row per observation.', name);
end
X = double(value);
end


function s = text(value, name)
if ~ischar(value)
  error('vol:volfit:options', 'volfit: %s must be a string.', name);
end
s = value;
end

% The parameters' names in the engine's order: mu, x1.., ar1.., ma1..,
% omega, alpha1.., gamma1.., beta1.., v1.., then the extra names.  Orders
% are at most 8, so their digits index a string; one loop per block (the
% interpreter takes 29 us for a GARCH(1,1); sprintf, or a loop over a
% table of the blocks, 70 to 100 us).
function names = parameter_names(mu, kx, AR, MA, P, O, Q, kv, extra)
if kx + AR + MA + kv == 0 && P == 1 && Q == 1 && O <= 1  % the usual models, in one step
  if O
    names = {'mu', 'omega', 'alpha1', 'gamma1', 'beta1'};
  else
    names = {'mu', 'omega', 'alpha1', 'beta1'};
  end
  if ~mu
    names(1) = [];
  end
  names = [names, extra];
  return
end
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

% How each fit ended, in words (a cell a column of info): the status's
% message with its figures, the parameters on bounds and a binding
% persistence constraint.  The plain convergence, most fits', in one
% sprintf for all.
function s = messages(codes, info, maxeval, names)
it = codes.info;
N = size(info, 2);
status = info(it.status, :);
plain = status == codes.status.converged & info(it.binding, :) <= 0 & info(it.held, :) <= 0 & ...
        info(it.on_bounds, :) <= 0 & ~info(it.persistence_binds, :);
s = cell(1, N);
if any(plain)
  said = regexp(sprintf([codes.status_messages{1}, ': Newton decrement %.1e\n'], info(it.decrement, plain)), '\n', 'split');
  s(plain) = said(1:end - 1);
end
for k = find(~plain)
  s{k} = message_of(codes, info(:, k), status(k), maxeval, names);
end
end

function s = message_of(codes, info, status, maxeval, names)
it = codes.info;
s = codes.status_messages{status + 1};
if status == codes.status.converged
  s = sprintf('%s: Newton decrement %.1e', s, info(it.decrement));
  if info(it.binding) > 0
    s = sprintf('%s, %d constraint(s) binding', s, info(it.binding));
  end
  if info(it.held) > 0
    s = [s, '; mu sits on an observation (a cusp of the likelihood: delta < 1), where it has no standard error'];
  end
elseif status == codes.status.iteration_limit
  s = sprintf('%s (MaxEval = %d), Newton decrement %.1e there', s, maxeval, info(it.decrement));
elseif status == codes.status.stopped_short
  s = sprintf('%s, Newton decrement %.1e', s, info(it.decrement));
end
if info(it.on_bounds) > 0
  bounded = names(bitand(info(it.on_bounds), 2 .^ (0:numel(names) - 1)) > 0);
  s = sprintf('%s; on a bound: %s (no standard errors there)', s, strjoin(bounded, ', '));
end
if info(it.persistence_binds)
  s = [s, '; the persistence constraint binds: the standard errors are those of the model without it'];
end
end
