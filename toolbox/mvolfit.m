function fit = mvolfit(Y, varargin)
% MVOLFIT  Fit a multivariate volatility model: conditional variances and correlations.
%
%   fit = mvolfit(Y)
%   fit = mvolfit(Y, 'Name', value, ...)
%
%   Fits a model of the T x K returns Y (a series per column, K >= 2; or
%   a table, a series per variable):
%   each series' variance h(t,k), and the correlation R(t) of the
%   standardised residuals u(t,k) = e(t,k) / sqrt(h(t,k)), so that the
%   covariance of the returns is D(t) R(t) D(t) with D(t) = diag(sqrt(h(t,:))).
%
%     h(t,k) = omega(k) + sum over lags L and series l of
%              A_L(k,l) e(t-L,l)^2 + B_L(k,l) h(t-L,l)
%
%   Without spillovers A_L and B_L are diagonal (each variance a
%   GARCH(P, P) of its own); with them every series' news and variance
%   enter every variance (the extended constant-correlation model).  The
%   coefficients stay at 0 or above and omega above 0 (every variance
%   positive), and the spectral radius of sum_L (A_L + B_L) below 1 (the
%   system stationary; without spillovers, each series' own sum).
%
%   The correlation is constant (CCC), or dynamic (Engle's DCC(m, n)):
%     Q(t) = (1 - sum a - sum b) Rbar + sum a_i u(t-i) u(t-i)' + sum b_j Q(t-j),
%     R(t) = Q(t) scaled to unit diagonal,
%   targeted: Rbar is the uncentred correlation of the standardised
%   residuals (their mean cross products sum u u' / T, scaled to unit
%   diagonal; not centred on their means), and before the sample u u' and
%   Q are Rbar (Q(1) = Rbar).  The joint fit recomputes Rbar from the
%   residuals at every value of the variances' parameters.  With
%   asymmetric news (the asymmetric DCC)
%   the negative parts n(t) = min(u(t), 0) enter too:
%     Q(t) = ... - sum g Nbar + sum g_i n(t-i) n(t-i)',
%   Nbar their cross products on Rbar's scale (fit.N), n n' at Nbar before
%   the sample; each g_i at least 0, and a + b + delta g below 1, delta
%   the largest root of det(Nbar - delta Rbar) at the fit's start (so
%   that the constant term is positive definite).
%   The constant correlation is estimated through its Cholesky factor, so
%   every estimate is a valid correlation matrix; it is reported as the
%   correlations rho(i,j).
%
%   Options (names are not case-sensitive):
%     'Correlation'  'constant' (default) or 'dynamic'
%     'DCC'          [m n], the dynamic correlation's lags (default [1 1])
%     'Asymmetric'   true: the dynamic correlation's news asymmetric (the
%                    g_i, one per lag of the news; default false)
%     'Recursion'    the dynamic correlation's recursion on its lagged Q's
%                    ('Q', default) or on its lagged correlations ('R':
%                    Q(t) = ... + sum b_j R(t-j), R before the sample at
%                    the target; Q_last then holds the last R's), as some
%                    packages write it
%     'Target'       the dynamic correlation's target: 'uncentred'
%                    (default) or 'centred', the standardised residuals'
%                    sample correlation about their means, or 'shrunk':
%                    the analytical nonlinear shrinkage (2020) of the
%                    first step's residuals' uncentred second moments u'u/T
%                    (each eigenvalue moved by the formula, the
%                    eigenvectors kept), scaled to unit diagonal and held
%                    (a two-step fit; with Margins or a Gaussian or t
%                    copula, of the correlation step's data, z or x)
%     'Margins'      each series its own VOLFIT model: a model name, or
%                    {model, 'Name', value, ...} of VOLFIT's options, for
%                    every series, or a cell of K of them, one per series
%                    (e.g. {{'gjr', 'Dist', 'sstd'}, 'egarch', ...}).  With
%                    'Method', 'joint' margins that are all the same
%                    GARCH(P, P) with normal errors ({'garch', 'P', 2,
%                    'Mean', 'zero'}) are the engine's, fitted jointly;
%                    otherwise the fit is two-step: each margin by volfit, then the
%                    correlation of their standardised residuals z with
%                    the margins held (normal or multivariate t errors,
%                    'Dist'), on the days every margin has (after the
%                    longest ARMA mean's first days); its log-likelihood
%                    is the returns' under that correlation's law,
%                    sum log f(z(t); R(t)) - sum log sqrt(h).  The
%                    default: the engine's GARCH(P, P) variances
%     'Copula'       'none' (default), 'gaussian' or 't': the correlation
%                    model (constant or DCC) of the margins' probability
%                    integral transforms p = F_k(z) through the copula's
%                    own margins, x = the standard normal's quantile of p
%                    or the unit-variance t's (nu > 2, estimated on its
%                    profile likelihood); without 'Margins' over GARCH(P,
%                    P) normal margins of the 'P' and 'Mean' given.  The
%                    fit is two-step; its log-likelihood the margins' own
%                    plus the copula's, sum log f(x(t); R(t)) -
%                    sum log f1(x(t,k)).  fit.u holds x, fit.pit p
%     'Composite'    'none' (default), 'adjacent' or 'all': the dynamic
%                    correlation's parameters by the composite likelihood
%                    of pairs of series (series k with k + 1, or every
%                    pair), each pair its own bivariate DCC on its two
%                    standardised residuals with its own target, the
%                    variances held: a two-step fit for many series (the
%                    pairs' cost is T K^2, adjacent T K, against the full
%                    likelihood's T K^3).  loglik, Rt and Q_last are the
%                    model's own at those estimates; the standard errors
%                    the two-step sandwich of the pairs' summed scores.
%                    With Margins or a Gaussian copula, the pairs of z or
%                    x (not with the t copula, whose nu is the full
%                    likelihood's)
%     'Spillover'    false (default) or true
%     'P'            the variances' lags (default 1, at most 8)
%     'Dist'         'normal' (default) or 't' (multivariate t, nu estimated)
%     'Mean'         'constant' (default), 'zero' or 'arma' (orders 'AR'
%                    and 'MA', default 1 and 1): each series' mean as in
%                    VOLFIT; an ARMA mean is fitted in the first step and
%                    held in the joint fit
%     'Method'       'joint' (default for K <= 10): the two-step fit, then
%                    every parameter at once from there; 'twostep'
%                    (default for K > 10): each series' variance by VOLFIT
%                    (normal quasi-likelihood), then the correlation (and
%                    nu) with the variances held
%     'Start'        a K x K correlation matrix to start the constant
%                    correlation from (default: the standardised residuals'
%                    uncentred correlation), or every parameter in the order
%                    of fit.names
%     'Optimise'     false: the model evaluated at the parameters in
%                    'Start' (every one, as a fit's params): its
%                    log-likelihood, variances, correlations and
%                    residuals there, with SE the joint standard errors
%                    there; a fit's params on new data filter them (the
%                    dynamic correlation's target then the new data's, as
%                    its definition says); converged false (default true)
%     'X', 'XVar'    regressors in each series' mean and (an EGARCH margin's)
%                    log-variance, as in
%                    VOLFIT: a T x m matrix for every series, or a cell of
%                    K of them ([] for a series without).  Each series'
%                    first step (its volfit fit) estimates their
%                    coefficients (named x1(k), v1(k)): a two-step fit
%                    over its margin (GARCH(P, P) with normal errors, or
%                    its Margins model cell); VOLFORECAST and VOLSIMULATE
%                    then take their future values ('X', 'XVar')
%     'Fix'          parameters held at given values, {'name', value, ...}
%                    with the names of fit.names (e.g. {'a1', 0.02,
%                    'omega(2)', 0.05}); the others are estimated with them
%                    held and have standard errors, the held ones none.  A
%                    series' own parameters are held in the first step too
%                    (its volfit fit holds them); the constant correlation
%                    is held whole (every rho(i,j)) or not at all.  With
%                    Margins or a copula, Fix holds the correlation's
%                    parameters and nu; a margin's are held in its model
%                    cell ({'garch', 'Fix', {'omega', 0.02}})
%     'Presample'    [] (default: each series' mean squared residual), K
%                    values before the sample on the variance scale, or
%                    'variance': each series' sample variance (about its
%                    mean, divided by T)
%     'MaxEval'      evaluations the joint climb may take (10000)
%     'SE'           true: standard errors; false spares the Hessian.
%                    Default true, but false beyond 12 series with a
%                    dynamic correlation or t errors (for 29 series of
%                    2,785 observations they add 0.3 to 0.6 s to a
%                    two-step DCC's fit, 0.15 s to a constant
%                    correlation's with t errors)
%     'Names'        the series' names, a cell array of K strings (default:
%                    a table's variable names, else series1, series2, ...),
%                    in fit.series and in VOLSUMMARY's and VOLPLOT's labels
%     'Progress'     true (default): a line before a joint fit of more than
%                    60 parameters, which takes a minute or more
%
%   Y must have more rows than columns, and each series more observations
%   than its equation's parameters plus P + 2.  Refused: a constant
%   series, one that repeats a value on more than half of its days, and
%   two series that move together exactly (correlation 1 - 1e-8 or
%   beyond).  A fit whose correlation reaches 1 - 1e-6, or where no
%   parameter has a standard error, is not converged (the message says
%   why).
%
%   With 'Margins' or a copula: 'P', 'Mean', 'AR', 'MA' and 'Presample'
%   go in each margin's own cell, and 'Method' 'joint' and
%   'Spillover' are refused (they take the engine's GARCH variances);
%   'Start' gives every parameter (each margin starts from its own, the
%   correlation from its), and with 'Optimise', false the model is
%   evaluated there (each margin filtered at its parameters, the
%   correlation's target then the data's); the parameters are each margin's (named with its series,
%   alpha1(2)), then the correlation's and nu; fit.first holds the margins'
%   fits and fit.margins their names.  The two-step sandwich's cross
%   derivatives of the correlation's score in the margins' parameters, and
%   the t copula's derivatives in nu, are central differences.
%   VOLFORECAST (from the last observation) and VOLSIMULATE take these
%   fits by simulation: the correlation's paths of x, each margin's shocks
%   from them through its own distribution's quantile, each margin's
%   recursion; the portfolio's VaR and ES at every horizon are then the
%   paths' sample quantile and shortfall.  VOLROLL rolls them (each
%   origin's one-day VaR and ES from 10,000 paths, backtested without a
%   law).
%
%   Standard errors: for the joint fit, from the Hessian (se) and the
%   sandwich of the Hessian and the scores' outer product (se_robust); for
%   the two-step fit, the two-step estimator's sandwich (both se and
%   se_robust), which carries the first step's estimation into the
%   second's.  Beyond K = 12 the constant correlation's standard errors
%   are not computed (their Hessian would take minutes): NaN.
%
%   The result is a struct: params, names, se, se_robust, tstat, pvalue,
%   vcov, vcov_robust, loglik, aic, bic, converged, message; the model
%   (K, P, spillover, correlation, dcc, asymmetric, recursion, target,
%   dist, mean, method, margins, copula, composite); the estimates as matrices: mu, omega, A and B
%   (K x K x P), R (the constant correlation, or the dynamic model's
%   target), a and b, g and N (asymmetric news: its coefficients and its
%   target), nu;
%   h (T x K), Rt (K x K x T, the dynamic model's correlations), Q_last
%   (its last Q matrices, where forecasts start), u (the standardised
%   residuals), e (the residuals); first (the first step's
%   VOLFIT fits), twostep (the two-step fit's params, se and loglik when
%   the method is 'joint'), series (the series' names), fixed (the names
%   Fix holds), seconds.  VOLSUMMARY prints it, VOLPLOT
%   draws it, MVOLTEST tests spillovers and constant correlation,
%   VOLFORECAST and VOLSIMULATE take it.
%
%   Example
%     P = dlmread('eu-stock-markets.csv', ',', 1, 0);
%     Y = 100 * diff(log(P(:, 2:5)));
%     fit = mvolfit(Y, 'Correlation', 'dynamic', 'Dist', 't');
%     volsummary(fit)
%
%   See also VOLFIT, MVOLTEST, VOLFORECAST, VOLSIMULATE, MVOLENGINE.

started = tic;
if nargin < 1
  error('vol:mvolfit:usage', 'mvolfit: the returns Y are required: fit = mvolfit(Y, ...).');
end
given_names = {};
if isa(Y, 'table')
  given_names = Y.Properties.VariableNames;
  Y = table2array(Y);
end
if ~isnumeric(Y) || ~isreal(Y) || issparse(Y) || ndims(Y) > 2
  error('vol:mvolfit:data', 'mvolfit: the returns Y must be a real numeric T x K matrix, a series per column.');
end
Y = double(Y);
[T, K] = size(Y);
if K < 2
  error('vol:mvolfit:data', 'mvolfit: the returns Y must have at least two columns (a series per column); it has %d: for one series, volfit.', K);
end
[r, c] = find(~isfinite(Y), 1);
if ~isempty(r)
  error('vol:mvolfit:data', 'mvolfit: series %d holds NaN or Inf at observation %d.', c, r);
end
% A constant series, or two that move together exactly (identical,
% opposite, one a multiple of the other up to a constant), leave the
% model nothing to estimate: refused with the series named.
sd = std(Y);
c = find(~(sd > 0), 1);
if ~isempty(c)
  error('vol:mvolfit:data', 'mvolfit: series %d is constant: it has no variance to model.', c);
end
% A series that repeats one value on most days (a stale price) has no
% variance to speak of: the likelihood would rest on its few moves.
[m, count] = mode(Y, 1);
c = find(count > T / 2, 1);
if ~isempty(c)
  error('vol:mvolfit:data', 'mvolfit: series %d is %g on %d of its %d days: a series stale on most days has no variance to model.', ...
        c, m(c), count(c), T);
end
Z = (Y - repmat(sum(Y) / T, T, 1)) ./ repmat(sd, T, 1);
R = (Z' * Z) / (T - 1);
[i, j] = find(triu(abs(R) >= 1 - 1e-8, 1), 1);
if ~isempty(i)
  error('vol:mvolfit:data', ['mvolfit: series %d and %d move together exactly (correlation %.10g): their ', ...
         'correlation leaves nothing to estimate; keep one of them.'], i, j, R(i, j));
end

correlation = 'constant'; mn = [1 1]; asymmetric = false; recursion = 'Q'; target = 'uncentred'; spillover = false; P = 1; dist = 'normal'; mean = 'constant';
AR = 1; MA = 1; method = ''; start = []; presample = []; maxeval = 10000; want_se = []; show = true; optimise = true;
margins = []; copula = 'none'; composite = 'none'; fix = {}; regressors = {[], []};
if mod(numel(varargin), 2) ~= 0
  error('vol:mvolfit:options', 'mvolfit: options come in name-value pairs.');
end
for k = 1:2:numel(varargin)
  name = varargin{k};
  value = varargin{k + 1};
  if ~ischar(name)
    error('vol:mvolfit:options', 'mvolfit: option names must be strings.');
  end
  switch lower(name)
    case 'correlation'
      correlation = choice(value, {'constant', 'dynamic'}, 'Correlation');
    case 'dcc'
      if ~isnumeric(value) || numel(value) ~= 2 || any(value ~= round(value)) || any(value < 1) || any(value > 8)
        error('vol:mvolfit:options', 'mvolfit: DCC must be [m n], whole numbers from 1 to 8.');
      end
      mn = double(value(:)');
    case 'asymmetric'
      asymmetric = flag_of(value, 'Asymmetric', 'mvolfit');
    case 'recursion'
      recursion = upper(choice(value, {'Q', 'R'}, 'Recursion'));
    case 'target'
      target = choice(value, {'uncentred', 'centred', 'shrunk'}, 'Target');
    case 'spillover'
      spillover = flag_of(value, 'Spillover', 'mvolfit');
    case 'p'
      if ~isnumeric(value) || ~isscalar(value) || value ~= round(value) || value < 1 || value > 8
        error('vol:mvolfit:options', 'mvolfit: P must be a whole number from 1 to 8.');
      end
      P = double(value);
    case 'dist'
      dist = choice(value, {'normal', 't'}, 'Dist');
    case 'mean'
      mean = choice(value, {'constant', 'zero', 'arma'}, 'Mean');
    case 'ar'
      AR = value;
    case 'ma'
      MA = value;
    case 'method'
      method = choice(value, {'joint', 'twostep'}, 'Method');
    case 'start'
      start = value;
    case 'presample'
      if ischar(value) && strcmpi(value, 'variance')
        value = sum(bsxfun(@minus, Y, sum(Y, 1) / size(Y, 1)) .^ 2, 1) / size(Y, 1);  % (mean is an option here)
      end
      if ~isempty(value) && (~isnumeric(value) || numel(value) ~= K || any(~(value(:) > 0)) || any(~isfinite(value(:))))
        error('vol:mvolfit:presample', 'mvolfit: Presample must be [] or %d positive values, one per series.', K);
      end
      presample = double(value(:));
    case 'maxeval'
      if ~isnumeric(value) || ~isscalar(value) || ~(value >= 1)
        error('vol:mvolfit:options', 'mvolfit: MaxEval must be a positive number.');
      end
      maxeval = double(value);
    case 'se'
      want_se = flag_of(value, 'SE', 'mvolfit');
    case 'optimise'
      optimise = flag_of(value, 'Optimise', 'mvolfit');
    case 'progress'
      show = flag_of(value, 'Progress', 'mvolfit');
    case 'margins'
      margins = value;
    case 'copula'
      copula = choice(value, {'none', 'gaussian', 't'}, 'Copula');
    case 'composite'
      composite = choice(value, {'none', 'adjacent', 'all'}, 'Composite');
    case {'x', 'xvar'}
      regressors{1 + strcmpi(name, 'xvar')} = value;
    case 'fix'
      if ~iscell(value) || mod(numel(value), 2) ~= 0
        error('vol:mvolfit:options', 'mvolfit: Fix must be a cell of parameter names and values: {''name'', value, ...}.');
      end
      fix = value;
    case 'names'
      given_names = names_option(value, K, 'mvolfit');
    otherwise
      error('vol:mvolfit:options', 'mvolfit: unknown option ''%s''.', name);
  end
end
% Options that do not apply to the model asked for.
given = lower(varargin(1:2:end));
if any(strcmp(given, 'dcc')) && ~strcmp(correlation, 'dynamic')
  error('vol:mvolfit:options', 'mvolfit: DCC gives the orders of the dynamic correlation: add ''Correlation'', ''dynamic''.');
end
if (asymmetric || any(strcmp(given, 'recursion')) || any(strcmp(given, 'target'))) && ~strcmp(correlation, 'dynamic')
  error('vol:mvolfit:options', ['mvolfit: Asymmetric, Recursion and Target are the dynamic correlation''s options: ', ...
         'add ''Correlation'', ''dynamic''.']);
end
if (any(strcmp(given, 'ar')) || any(strcmp(given, 'ma'))) && ~strcmp(mean, 'arma')
  error('vol:mvolfit:options', 'mvolfit: AR and MA are orders of the ''arma'' mean: add ''Mean'', ''arma''.');
end
% The shrunk target: the first step's residuals' (a two-step fit).
if strcmp(target, 'shrunk')
  if strcmp(method, 'joint') || ~strcmp(composite, 'none')
    error('vol:mvolfit:options', ['mvolfit: the shrunk target is the first step''s residuals'', held: a two-step ', ...
           'fit of the full likelihood (leave out Method ''joint'' and Composite).']);
  end
  method = 'twostep';
end
% The composite likelihood of pairs: the dynamic correlation's, two-step.
% (Evaluated at given parameters, the model's own likelihood: Composite
% has nothing to estimate.)
composite_code = find(strcmp(composite, {'adjacent', 'all'}));
if isempty(composite_code)
  composite_code = 0;
else
  if ~strcmp(correlation, 'dynamic') || strcmp(method, 'joint') || strcmp(copula, 't')
    error('vol:mvolfit:options', ['mvolfit: Composite estimates the dynamic correlation of a two-step fit: add ', ...
           '''Correlation'', ''dynamic''; leave out Method ''joint'' and the t copula (its nu is the full likelihood''s).']);
  end
  method = 'twostep';
  composite_code = composite_code * optimise;
end
% Regressors in each series' mean ('X') or log-variance ('XVar'): its
% first step, volfit, fits them; a two-step fit over GARCH margins.
regressors = regressors_of(regressors, T, K, method, spillover);
% Each series' own model, or a copula: a two-step fit.
own_margins = ~isempty(margins) || ~strcmp(copula, 'none') || any(~cellfun(@isempty, regressors(:)));
if own_margins && strcmp(method, 'joint') && strcmp(copula, 'none')
  % The joint fit takes margins that are the engine's GARCH(P, P) with
  % normal errors, the same for every series.
  [own_margins, P, mean, AR, MA] = garch_form(margins, K, given, P, mean, AR, MA);
end
if own_margins
  [method, specs] = own_specs(margins, copula, given, method, spillover, optimise, start, K, P, mean, AR, MA, presample, regressors);
end
if isempty(method)
  method = 'joint';
  if K > 10
    method = 'twostep';
  end
end
if spillover && strcmp(method, 'twostep')
  error('vol:mvolfit:options', 'mvolfit: a two-step fit estimates no spillovers (its first step fits each series alone): Method ''joint''.');
end
if ~optimise && ~isempty(fix)
  error('vol:mvolfit:options', 'mvolfit: ''Optimise'', false evaluates the model at the parameters in Start: every one is held there, so leave out Fix.');
end
if ~optimise && strcmp(mean, 'arma')
  error('vol:mvolfit:options', 'mvolfit: ''Optimise'', false takes a constant or zero mean (an ARMA mean''s terms are not among the parameters).');
end
engine_mean = mean;
if strcmp(mean, 'arma')
  engine_mean = 'zero';
end
L = mv_layout(K, P, spillover, correlation, mn, dist, engine_mean, asymmetric);
L.setup(11:12) = [strcmp(recursion, 'R'), strcmp(target, 'centred')];
% Observations counted per equation: each series' variance (and mean)
% against its own T observations, the correlation against T > K (a
% positive definite correlation matrix of K series needs more
% observations than series), the dynamic correlation's lags likewise.
own = ~isempty(L.mu) + 1 + 2 * P * K ^ spillover;
if T < own + P + 2 || T < 2 * P + 4
  error('vol:mvolfit:data', 'mvolfit: %d observations are too few: each series'' equation has %d parameters (at least %d observations).', ...
        T, own, max(own + P + 2, 2 * P + 4));
end
if T <= K + 1 || T < sum(mn) + 3
  error('vol:mvolfit:data', 'mvolfit: %d observations are too few for the correlation of %d series (at least %d observations).', ...
        T, K, max(K + 2, sum(mn) + 3));
end
% Standard errors by default, but not where the second step's Hessian
% grows with the series (a dynamic correlation or t errors beyond 12
% series: for 29 series at T = 2,785, 0.3 to 0.6 s more for a two-step
% DCC, 0.15 s for a constant correlation with t errors).
costly = K > 12 && (strcmp(correlation, 'dynamic') || ~isempty(L.shape) || strcmp(copula, 't'));
se_note = 'no standard errors (SE false)';
if isempty(want_se)
  want_se = ~costly;
  se_note = sprintf('no standard errors (off by default beyond 12 series with %s: ''SE'', true computes them)', ...
                    strjoin([repmat({'a dynamic correlation'}, 1, strcmp(correlation, 'dynamic')), ...
                             repmat({'t errors'}, 1, ~isempty(L.shape))], ' and '));
end

codes = volcodes();  % the engine's statuses by name
[u, pit, labels, given_target] = deal([], [], {}, []);  % (the engine's GARCH margins: u from the residuals)
if own_margins
  % Each series its own volfit model, or a copula: the two-step fit.
  o = struct('correlation', correlation, 'mn', mn, 'asymmetric', asymmetric, ...
             'conventions', [strcmp(recursion, 'R'), strcmp(target, 'centred')], 'dist', dist, ...
             'copula', copula, 'want_se', want_se, 'maxeval', maxeval, 'start', double(start(:)), 'optimise', optimise, ...
             'fix', {fix}, 'shrunk', strcmp(target, 'shrunk'), 'composite', composite_code);
  r = mv_margin_fit(Y, specs, o);
  given_target = r.target;
  [first, L, E, h, Rt, Q, params, V] = deal(r.first, r.layout, r.e, r.h, r.Rt, r.Q, r.params, r.V);
  Vr = V;
  info = [r.loglik, r.evaluations, r.status];
  status = r.status;
  evaluations = r.evaluations;
  [P, mean, AR, MA, presample] = deal(0, 'margins', 0, 0, []);
  [u, pit] = deal(r.u, r.pit);
  held = r.held;
  if ~strcmp(copula, 'none')
    dist = {'normal', 't'};  % the copula's scores' joint law
    dist = dist{1 + strcmp(copula, 't')};
  end
  labels = arrayfun(@vollabel, first, 'UniformOutput', false);
  converged = optimise && any(status == [codes.status.evaluated, codes.status.converged]) && all([first.converged]);
  twostep = [];
else
  % Evaluated at given parameters: every one of them in Start.
  if ~optimise && ~(isnumeric(start) && numel(start) == L.n && all(isfinite(start(:))))
    error('vol:mvolfit:start', ['mvolfit: ''Optimise'', false evaluates the model at given parameters: give all %d ', ...
           'in ''Start'', in the order of fit.names (a fit''s params).'], L.n);
  end
  % The parameters held ('Fix'): the first step holds each series' own.
  corr_at = [];
  if strcmp(correlation, 'constant')
    corr_at = L.corr;
  end
  fixed = fix_values(fix, L.names, corr_at, 'mvolfit', held_space(L, L.n, 0, true));
  held = ~isnan(fixed);
  % The first step: each series' variance by volfit, normal errors (or,
  % evaluated at given parameters, each series' own at them).
  opts = {'P', P, 'Q', P, 'Dist', 'normal', 'Mean', mean, 'Scores', true};
  if strcmp(mean, 'arma')
    opts = [opts, {'AR', AR, 'MA', MA}];
  end
  first = cell(K, 1);
  for k = 1:K
    pre = {};
    if ~isempty(presample)
      pre = {'Presample', presample(k)};
    end
    if ~optimise
      pre = [pre, {'Start', own_params(start, L, k, P), 'Optimise', false}];
    end
    own = own_params(fixed, L, k, P);
    if any(~isnan(own))
      mine = own_names(L, k, P);
      pairs = [mine(~isnan(own)); num2cell(own(~isnan(own)))];
      pre = [pre, {'Fix', pairs(:)'}];
    end
    try
      first{k} = volfit(Y(:, k), 'garch', opts{:}, pre{:});
    catch err
      error('vol:mvolfit:first', 'mvolfit: series %d: %s', k, regexprep(err.message, '^volfit: ', ''));
    end
  end
  first = [first{:}];
  % The engine's data: the returns, or an ARMA mean's residuals (their
  % first max(AR) rows start the AR terms and are left out).
  E = Y;
  skip = 0;
  if strcmp(mean, 'arma')
    skip = AR;
    E = zeros(T - skip, K);
    for k = 1:K
      E(:, k) = first(k).z(skip + 1:end) .* sqrt(first(k).h(skip + 1:end));
    end
  end
  theta1 = zeros(L.n, 1);
  for k = 1:K
    p = first(k).params;
    j = 0;
    if ~strcmp(mean, 'zero')
      if strcmp(mean, 'constant')
        theta1(L.mu(k)) = p(1);
      end
      j = 1 + (AR + MA) * strcmp(mean, 'arma');
    end
    theta1(L.omega(k)) = p(j + 1);
    diagonal = find(L.cell(:, 1) == k & L.cell(:, 2) == k);
    for lag = 1:P
      theta1(L.A((lag - 1) * L.per + diagonal)) = p(j + 1 + lag);
      theta1(L.B((lag - 1) * L.per + diagonal)) = p(j + 1 + P + lag);
    end
  end
  h1 = zeros(size(E));
  for k = 1:K
    h1(:, k) = first(k).h(skip + 1:end);
  end
  u1 = E;
  if ~isempty(L.mu)
    u1 = E - repmat(theta1(L.mu)', size(E, 1), 1);
  end
  u1 = u1 ./ sqrt(h1);
  Rbar = corr_of(u1);
  given_target = [];
  if strcmp(target, 'shrunk')
    given_target = shrunk_target(u1);  % the first step's residuals', held from here on
  end

  % The second step: the correlation (and nu) with the variances held.
  theta = theta1;
  if strcmp(correlation, 'constant')
    theta(L.corr) = mv_corr('c', Rbar);
  end
  if ~isempty(L.shape)
    theta(L.shape) = 8;
  end
  if strcmp(correlation, 'dynamic') && optimise
    theta = dcc_start(E, L, theta, mn, presample, given_target);
  end
  [theta, start_R] = start_values(start, theta, L, correlation, K);
  theta(held) = fixed(held);
  if optimise
  free2 = false(L.n, 1);
  if strcmp(correlation, 'dynamic') || ~isempty(start_R)
    free2(L.corr) = true;
  end
  free2(L.shape) = true;
  free2(held) = false;
  setup = L.setup;
  setup(8:10) = [maxeval, any(free2), want_se];
  setup(13) = composite_code;
  [theta2, info2, G2, S2, h, Rt, Q] = run_engine(E, setup, theta, free2, presample, given_target);
  if composite_code > 0
    % Estimated on pairs: the model's own likelihood, correlations and
    % last Q's at those estimates.
    [~, info_full, ~, ~, h, Rt, Q] = run_engine(E, [L.setup(1:7), 1, 0, 0, L.setup(11:12), 0], theta2, free2, presample, given_target);
    info2(1) = info_full(1);
  end
  if strcmp(correlation, 'constant') && ~any(free2(L.corr)) && ~any(held(L.corr)) && want_se && K <= 12
    % The uncentred correlation: its standard errors as the likelihood's
    % estimator's (beyond K = 12 none: the Hessian's rows would take minutes).
    free2(L.corr) = true;
    setup(9:10) = [0, 1];
    [~, ~, G2, S2] = run_engine(E, setup, theta2, free2, presample, given_target);
  end
  twostep.params = theta2;
  twostep.loglik = info2(1);
  twostep.converged = any(info2(3) == [codes.status.evaluated, codes.status.converged]);
  twostep.vcov = NaN(L.n);
  if want_se
    twostep.vcov = twostep_vcov(first, L, mean, AR, MA, P, G2, S2, free2, held);
  end
  twostep.evaluations = info2(2);
  end

  if ~optimise
    % Evaluated at the parameters given: the likelihood, the series and
    % (with SE) the joint fit's standard errors there.
    free = true(L.n, 1);
    setup = L.setup;
    setup(8:10) = [maxeval, 0, want_se];
    [params, info, G, S, h, Rt, Q] = run_engine(E, setup, theta, free, presample, given_target);
    V = NaN(L.n); Vr = V;
    if want_se
      [V, Vr] = joint_vcov(G, S, ~on_bound(params, L, correlation));
    end
    converged = false;
    status = info(3);
    evaluations = info(2);
    twostep = [];
  elseif strcmp(method, 'joint')
    free = ~held;
    setup(8:10) = [maxeval, 1, want_se];
    if show && L.n > 60
      fprintf('mvolfit: two-step fit done in %.1f s; the joint fit of %d parameters takes longer (''Progress'', false: quiet)\n', ...
              toc(started), L.n);
    end
    [params, info, G, S, h, Rt, Q] = run_engine(E, setup, theta2, free, presample, given_target);
    if info(1) < twostep.loglik
      % A climb never ends below its start: keep the two-step estimates.
      setup(9:10) = [0, want_se];
      [params, info, G, S, h, Rt, Q] = run_engine(E, setup, theta2, free, presample, given_target);
    end
    V = NaN(L.n); Vr = V;
    if want_se
      [V, Vr] = joint_vcov(G, S, ~on_bound(params, L, correlation));
    end
    converged = info(3) == codes.status.converged;
    status = info(3);
    evaluations = info(2) + twostep.evaluations;
  else
    params = theta2;  % the second step's series (h, Rt, Q) are the fit's
    info = info2;
    V = twostep.vcov; Vr = V;
    converged = twostep.converged && all([first.converged]);
    status = info2(3);
    evaluations = twostep.evaluations;
  end
end

% The constant correlation reported as the correlations, their
% covariances by the delta method.
[params, V, Vr] = to_rho(params, V, Vr, L, correlation);
if strcmp(method, 'joint') && optimise
  [twostep.params, twostep.vcov] = to_rho(twostep.params, twostep.vcov, twostep.vcov, L, correlation);
  twostep.se = sqrt(diag(twostep.vcov));
else
  twostep = [];
end
loglik = info(1);
se = sqrt(diag(V));
se_robust = sqrt(diag(Vr));
tstat = params ./ se;
n = L.n;
nobs = size(E, 1);
fit = struct('model', 'mvgarch', 'K', K, 'P', P, 'spillover', spillover, 'correlation', correlation, ...
             'dcc', mn, 'asymmetric', asymmetric, 'recursion', recursion, 'target', target, 'dist', dist, 'mean', mean, 'AR', AR * strcmp(mean, 'arma'), 'MA', MA * strcmp(mean, 'arma'), ...
             'method', method, 'margins', {labels}, 'copula', copula, 'composite', composite, 'nobs', nobs, 'presample', presample, ...
             'params', params, 'names', {L.names}, 'se', se, 'se_robust', se_robust, 'tstat', tstat, ...
             'pvalue', erfc(abs(tstat) / sqrt(2)), 'vcov', V, 'vcov_robust', Vr, 'loglik', loglik, ...
             'aic', -2 * loglik + 2 * n, 'bic', -2 * loglik + n * log(nobs), 'converged', converged, ...
             'message', '', 'iterations', evaluations, 'setup', L.setup, 'layout', L, ...
             'mu', [], 'omega', [], 'A', [], 'B', [], 'R', [], 'N', [], 'a', [], 'b', [], 'g', [], 'nu', [], ...
             'h', h, 'Rt', [], 'Q_last', Q, 'u', [], 'e', E, 'y', Y, 'first', first, 'twostep', twostep, 'pit', pit, ...
             'fixed', {L.names(held)'}, 'seconds', 0);
fit = mv_unpack(fit, Rt, u);
if strcmp(target, 'shrunk')
  fit.R = given_target;
end
fit.series = given_names(:)';
if isempty(fit.series)
  fit.series = series_names(fit);
end
fit.message = describe(fit, status, maxeval, want_se, se_note, optimise);
why = degenerate(fit, want_se);
if ~isempty(why)
  fit.converged = false;
  fit.message = sprintf('not a valid fit: %s (%s)', why, fit.message);
end
fit.seconds = toc(started);
end

function [theta, info, G, S, h, Rt, Q] = run_engine(E, setup, theta, free, presample, target)
[theta, info, G, S, h, Rt, Q] = mv_engine(E, setup, theta, double(free), presample, target);
end

% A two-step fit over each series' own model or a copula: the checks of
% the options that do not go with it, and each series' volfit
% model cell {model, name, value, ...}: 'Margins' one for
% every series or one per series, or without it (a copula over GARCH
% margins) the variances' and means' options.
function [method, specs] = own_specs(margins, copula, given, method, spillover, optimise, start, K, P, mean, AR, MA, presample, regressors)
if strcmp(method, 'joint')
  error('vol:mvolfit:options', ['mvolfit: a fit with Margins or a copula is two-step (each margin by volfit, ', ...
         'then the correlation): leave Method out or give ''twostep'' (the joint fit takes margins that are all ', ...
         'one GARCH(P, P) with normal errors).']);
end
method = 'twostep';
if spillover
  error('vol:mvolfit:options', 'mvolfit: spillovers need the GARCH margins of the joint fit: leave out Margins and Copula.');
end
if ~optimise && ~(isnumeric(start) && isvector(start) && all(isfinite(start(:))))
  error('vol:mvolfit:start', ['mvolfit: ''Optimise'', false evaluates the model at given parameters: give them all ', ...
         'in ''Start'', in the order of fit.names (a fit''s params).']);
end
if ~isempty(start) && ~(isnumeric(start) && isvector(start) && all(isfinite(start(:))))
  error('vol:mvolfit:start', 'mvolfit: with Margins or a copula, Start gives every parameter, in the order of fit.names (a fit''s params).');
end
if ~strcmp(copula, 'none') && any(strcmp(given, 'dist'))
  error('vol:mvolfit:options', 'mvolfit: a copula gives the joint distribution itself: leave out Dist (''Copula'', ''t'' for a t copula).');
end
if isempty(margins)
  base = {'garch', 'P', P, 'Q', P, 'Dist', 'normal', 'Mean', mean};
  if strcmp(mean, 'arma')
    base = [base, {'AR', AR, 'MA', MA}];
  end
  specs = repmat({base}, 1, K);
  for k = 1:numel(presample)
    specs{k} = [base, {'Presample', presample(k)}];
  end
  specs = with_regressors(specs, regressors);
  return
end
clash = intersect(given, {'p', 'mean', 'ar', 'ma', 'presample'});
if ~isempty(clash)
  error('vol:mvolfit:options', 'mvolfit: with Margins each margin''s options are in its own cell: %s goes there.', ...
        strjoin(upper(clash), ', '));
end
specs = margin_specs(margins, K);
if isempty(specs)
  codes = volcodes();
  error('vol:mvolfit:options', ['mvolfit: Margins must be a volfit model or {model, name, value, ...} for every ', ...
         'series, or a cell of %d of them, one per series; the models are %s.'], K, names_list(codes.models, 'and'));
end
specs = with_regressors(specs, regressors);
end

% Each series' model cell with its regressors (X, XVar) added.
function specs = with_regressors(specs, regressors)
names = {'X', 'XVar'};
for k = 1:numel(specs)
  for j = 1:2
    if ~isempty(regressors{k, j})
      if any(strcmpi(specs{k}(2:2:end), names{j}))
        error('vol:mvolfit:options', 'mvolfit: series %d''s regressors are given twice: in its model cell and as %s.', k, names{j});
      end
      specs{k} = [specs{k}, names(j), regressors(k, j)];
    end
  end
end
end

% 'X' and 'XVar' as each series' regressors, K x 2 (a T x m matrix or
% [] each): one matrix for every series, or a cell of K of them (with
% Margins, added to each model cell).
function r = regressors_of(given, T, K, method, spillover)
r = cell(K, 2);
if all(cellfun(@isempty, given))
  return
end
if strcmp(method, 'joint') || spillover
  error('vol:mvolfit:options', ['mvolfit: regressors are fitted in each series'' first step: a two-step fit ', ...
         'without spillovers (leave out Method ''joint'' and Spillover).']);
end
names = {'X', 'XVar'};
for j = 1:2
  v = given{j};
  if isempty(v)
    continue
  end
  if isnumeric(v)
    v = repmat({v}, 1, K);
  end
  ok = @(x) isempty(x) || (isnumeric(x) && isreal(x) && ndims(x) == 2 && size(x, 1) == T && all(isfinite(x(:))));
  if ~iscell(v) || numel(v) ~= K || ~all(cellfun(ok, v))
    error('vol:mvolfit:options', ['mvolfit: %s must be a %d-row matrix of finite values (every series'' regressors) ', ...
           'or a cell of %d of them, one per series ([] for none).'], names{j}, T, K);
  end
  r(:, j) = v(:);
end
end

% Margins as K model cells {model, name, value, ...}: a model name or
% one cell for every series, or a cell of K of them (names or cells);
% {} where it is neither.
function specs = margin_specs(margins, K)
codes = volcodes();
model = @(v) ischar(v) && any(strcmpi(v, codes.models));
spec = @(v) iscell(v) && ~isempty(v) && model(v{1});
specs = {};
if model(margins)
  margins = {margins};
end
if iscell(margins) && numel(margins) == K && all(cellfun(@(v) model(v) || spec(v), margins))
  specs = margins(:)';
  named = cellfun(@ischar, specs);
  specs(named) = cellfun(@(v) {v}, specs(named), 'UniformOutput', false);
elseif spec(margins)
  specs = repmat({margins(:)'}, 1, K);
end
end

% Margins the joint fit takes: every series' model cell the same
% GARCH(P, P) with normal errors and a constant, zero or ARMA mean (no
% other option), given through Margins alone.  own false and their
% orders and mean where they are; else own true and the options as given.
function [own, P, mean, AR, MA] = garch_form(margins, K, given, P, mean, AR, MA)
own = true;
specs = margin_specs(margins, K);
if isempty(specs) || ~isempty(intersect(given, {'p', 'mean', 'ar', 'ma'})) || ~all(cellfun(@(v) isequal(v, specs{1}), specs))
  return
end
spec = specs{1};
if ~ischar(spec{1}) || ~strcmpi(spec{1}, 'garch') || mod(numel(spec), 2) ~= 1
  return
end
o = struct('p', 1, 'q', [], 'dist', 'normal', 'mean', 'constant', 'ar', 1, 'ma', 1);
for k = 2:2:numel(spec)
  name = spec{k};
  if ~ischar(name) || ~isfield(o, lower(name))
    return
  end
  o.(lower(name)) = spec{k + 1};
end
if isempty(o.q)
  o.q = o.p;
end
if ~ischar(o.dist) || ~strcmpi(o.dist, 'normal') || ~ischar(o.mean) || ~any(strcmpi(o.mean, {'constant', 'zero', 'arma'})) || ...
   ~isnumeric(o.p) || ~isscalar(o.p) || ~isequal(o.p, o.q) || o.p ~= round(o.p) || o.p < 1 || o.p > 8
  return
end
[own, P, mean, AR, MA] = deal(false, double(o.p), lower(o.mean), o.ar, o.ma);
end

% Series k's own parameters in Start, in volfit's order: mu (but with a
% zero mean), omega, its own A's and B's at each lag.
function theta = own_params(start, L, k, P)
diagonal = find(L.cell(:, 1) == k & L.cell(:, 2) == k);
lags = diagonal + (0:P - 1) * L.per;
theta = [start(L.mu(L.mu == k)); start(L.omega(k)); start(L.A(lags)); start(L.B(lags))]';
end

% Their names in volfit's fit, in the same order.
function names = own_names(L, k, P)
names = [repmat({'mu'}, 1, any(L.mu == k)), {'omega'}, ...
         arrayfun(@(j) sprintf('alpha%d', j), 1:P, 'UniformOutput', false), ...
         arrayfun(@(j) sprintf('beta%d', j), 1:P, 'UniformOutput', false)];
end

% Start: a correlation matrix (for the constant correlation) or every
% parameter (rho as the correlations).  start_R is the matrix given.
function [theta, start_R] = start_values(start, theta, L, correlation, K)
start_R = [];
if isempty(start)
  return
end
if isnumeric(start) && isequal(size(start), [K K])
  if ~strcmp(correlation, 'constant')
    error('vol:mvolfit:start', 'mvolfit: a correlation matrix starts the constant correlation only.');
  end
  check_corr(start);
  start_R = start;
  theta(L.corr) = mv_corr('c', start);
elseif isnumeric(start) && numel(start) == L.n && all(isfinite(start(:)))
  theta = double(start(:));
  if strcmp(correlation, 'constant')
    R = eye(K);
    R(tril(true(K), -1)) = theta(L.corr);
    R = R + tril(R, -1)';
    check_corr(R);
    start_R = R;
    theta(L.corr) = mv_corr('c', R);
  end
else
  error('vol:mvolfit:start', 'mvolfit: Start must be a %d x %d correlation matrix or %d finite values in the order of fit.names.', K, K, L.n);
end
end

function check_corr(R)
[~, p] = chol((R + R') / 2);
if any(abs(diag(R) - 1) > 1e-12) || max(max(abs(R - R'))) > 1e-12 || p ~= 0 || any(abs(R(:)) > 1)
  error('vol:mvolfit:start', 'mvolfit: the starting correlation is not a valid correlation matrix (symmetric, unit diagonal, positive definite).');
end
end

% The joint fit's covariances: -G^-1 over the parameters off their
% bounds, and the sandwich with the scores' outer product; NaN for those
% on a bound (the usual standard errors do not hold there).
function [V, Vr] = joint_vcov(G, S, off)
n = size(G, 1);
V = NaN(n); Vr = V;
ok = all(isfinite(G), 2) & all(isfinite(S), 1)' & off(:);
if ~any(ok)
  return
end
Gf = G(ok, ok);
[~, p] = chol(-Gf);
if p ~= 0
  return
end
Vf = scaled_inv(-Gf);
Sf = S(:, ok);
V(ok, ok) = Vf;
Vr(ok, ok) = Vf * (Sf' * Sf) * Vf;
end

% The two-step estimator's sandwich: the stacked scores of the two steps
% (the first step's from each VOLFIT fit, the second's from the engine),
% and the block-triangular Hessian [H11 0; H21 H22], H11 each fit's (in
% the engine's order), H21 and H22 the engine's rows of the second
% step's parameters.  Parameters held (Fix) have no covariance.
function V = twostep_vcov(first, L, mean, AR, MA, P, G, S, free2, held)
V = NaN(L.n);
two = find(free2);
T = size(S, 1);
% Where each series' first-step parameters (mean, omega, own lags) sit in
% the engine's order, and in volfit's.
K = numel(first);
engine = cell(K, 1);
mine = cell(K, 1);
for k = 1:K
  diagonal = find(L.cell(:, 1) == k & L.cell(:, 2) == k);
  lags = (diagonal + (0:P - 1) * L.per)';
  engine{k} = [L.mu(L.mu == k), L.omega(k), L.A(lags), L.B(lags)];
  omega_at = 1 + ~strcmp(mean, 'zero') + (AR + MA) * strcmp(mean, 'arma');
  mine{k} = [1:double(~isempty(L.mu)), omega_at + (0:2 * P)];
  estimated = ~held(engine{k});
  engine{k} = engine{k}(estimated);
  mine{k} = mine{k}(estimated);
end
one = sort([engine{:}])';
H11 = zeros(numel(one));
S1 = zeros(T, numel(one));
for k = 1:K
  f = first(k);
  [~, at] = ismember(engine{k}, one);
  % (The Hessian of the parameters volfit estimated: held ones have none.)
  est = find(isfinite(diag(f.vcov)));
  [~, pos] = ismember(mine{k}, est);
  if any(pos == 0) || any(any(~isfinite(f.vcov(est, est))))
    return
  end
  H = -scaled_inv(f.vcov(est, est));
  H11(at, at) = H(pos, pos);
  S1(:, at) = f.scores(end - T + 1:end, mine{k});
end
A = [H11, zeros(numel(one), numel(two)); G(two, one), G(two, two)];
Sc = [S1, S(:, two)];
if any(~isfinite(A(:))) || any(~isfinite(Sc(:)))
  return
end
Ai = scaled_inv(A);
order = [one; two];
V(order, order) = Ai * (Sc' * Sc) * Ai';
end

% The parameters on a bound: coefficients at 0 (A, B, the dynamic
% correlation's), nu at either end of its range.
function b = on_bound(params, L, correlation)
b = false(size(params));
at_zero = [L.A, L.B];
if strcmp(correlation, 'dynamic')
  at_zero = [at_zero, L.corr];
end
b(at_zero) = params(at_zero) <= 1e-10;
b(L.shape) = params(L.shape) <= 2.05 + 1e-8 | params(L.shape) >= 500 - 1e-6;
end

function [params, V, Vr] = to_rho(params, V, Vr, L, correlation)
if ~strcmp(correlation, 'constant')
  return
end
c = L.corr;
% (Through the correlations' variances: a model of many series has
% millions of covariances, NaN where none was asked for.)
if all(isnan(V(sub2ind(size(V), c, c)))) && all(isnan(Vr(sub2ind(size(Vr), c, c))))
  % No correlation has a standard error: nothing to carry over.
  params(c) = mv_corr('rho', params(c));
  return
end
J = mv_corr('jacobian', params(c));
params(c) = mv_corr('rho', params(c));
% Only the correlations' rows and columns change (NaN elsewhere stays put).
V(c, :) = J * V(c, :);
V(:, c) = V(:, c) * J';
Vr(c, :) = J * Vr(c, :);
Vr(:, c) = Vr(:, c) * J';
end

function s = describe(fit, status, maxeval, want_se, se_note, optimise)
codes = volcodes();
switch status
  case codes.status.evaluated
    if ~optimise
      s = 'evaluated at the parameters given (''Optimise'', false)';
    elseif strcmp(fit.method, 'twostep')
      s = 'the correlation in closed form';
    else
      s = 'evaluated at the two-step estimates (the joint climb did not improve on them)';
    end
  case codes.status.converged
    s = 'converged';
  case codes.status.iteration_limit
    s = sprintf('stopped: the evaluations allowed ran out (MaxEval = %d)', maxeval);
  otherwise
    s = 'the optimiser failed';
end
if isfield(fit, 'composite') && ~strcmp(fit.composite, 'none')
  s = sprintf('%s; the correlation''s parameters by the composite likelihood of %s pairs', s, fit.composite);
end
if strcmp(fit.method, 'twostep') && optimise
  s = ['two-step fit: ', s];
  if ~all([fit.first.converged])
    s = [s, '; a first-step fit did not converge'];
  end
end
without = 0;  % standard errors said to be missing already
if ~want_se
  s = [s, '; ', se_note];
elseif strcmp(fit.correlation, 'constant') && fit.K > 12 && strcmp(fit.method, 'twostep')
  s = [s, '; the correlations have no standard errors beyond K = 12'];
  without = numel(fit.layout.corr);
end
held = ismember(fit.names, fit.fixed);
if any(held)
  s = sprintf('%s; held (Fix): %s', s, strjoin(fit.fixed, ', '));
end
bounded = fit.names(on_bound(fit.params, fit.layout, fit.correlation) & ~held);
if ~isempty(bounded)
  s = sprintf('%s; on a bound (no standard errors): %s', s, strjoin(bounded', ', '));
end
missing = sum(isnan(fit.se(~held))) - numel(bounded) - without;
if want_se && missing > 0
  s = sprintf('%s; %d other parameters have no standard errors (a singular Hessian)', s, missing);
end
end


% What makes a climb's end no estimate, though the optimiser stopped at
% a maximum: a correlation at +-1 (the series move together: the
% likelihood grows without bound there), or no standard error at all
% (the data do not identify the model).  '' for a valid fit.
function why = degenerate(fit, want_se)
why = '';
R = fit.R - eye(fit.K);
[i, j] = find(triu(abs(R) >= 1 - 1e-6, 1), 1);
if ~isempty(i)
  why = sprintf('the correlation of series %d and %d reaches %.8f (keep one of them)', i, j, fit.R(i, j));
  return
end
held = ismember(fit.names, fit.fixed);
if want_se && any(~held) && all(isnan(fit.se(~held)))
  why = sprintf('no parameter has a standard error: %d observations do not identify the model', fit.nobs);
end
end

function s = choice(value, allowed, name)
if ~ischar(value) || ~any(strcmpi(value, allowed))
  error('vol:mvolfit:options', 'mvolfit: %s must be %s.', name, strjoin(strcat('''', allowed, ''''), ' or '));
end
s = lower(value);
end
