function d = voldiag(fit, varargin)
% VOLDIAG  Diagnostic tests of a fitted volatility model's residuals.
%
%   voldiag(fit)                 prints the tests
%   d = voldiag(fit)             returns them as a struct
%   d = voldiag(fit, 'Name', value, ...)
%
%   On the standardised residuals z of a fit of VOLFIT:
%     ljungbox_z, ljungbox_z2  Fisher and Gallagher's weighted Ljung-Box
%                  tests of z (no autocorrelation left in the mean) and of
%                  z^2 (none left in the variance), at three lags each:
%                  Q = T (T + 2) sum_k w(k) r(k)^2 / (T - k) over the lags
%                  k = p + 1 .. m, w(k) = (m - k + 1) / (m - p), the first
%                  p lags (the model's ARMA terms for z, its ARCH and GARCH
%                  terms for z^2), which the fit bends, left out; the
%                  p-value from the gamma distribution with Q's mean and
%                  variance under no autocorrelation (lag: m)
%     archlm       the LM test of ARCH left in z: z(t)^2 on L of its own
%                  lags, chi-square with L degrees of freedom
%     signbias     the sign bias tests: z(t)^2 on 1(z(t-1) < 0),
%                  1(z(t-1) < 0) z(t-1) and 1(z(t-1) >= 0) z(t-1); the
%                  sign, the negative size and the positive size bias
%                  (t values with normal p-values), and jointly
%                  (chi-square with 3 degrees of freedom)
%                  Both as regressions of z(t)^2 - 1 on a constant, the
%                  gradient of log h(t) in the free parameters (central
%                  differences of the model at the estimates) and the
%                  terms tested, their coefficients' Wald statistic and t
%                  values: the gradient takes up what the estimates
%                  themselves do to z, for any error distribution with
%                  four moments.  T R^2 of z^2 on the terms alone, on
%                  residuals at estimated parameters, rejects a correct
%                  model about half as often as its level says.
%     nyblom       Nyblom's stability test in Hansen's form, on each
%                  observation's score s(t) at the estimates and their
%                  partial sums S(t): for each free parameter
%                  L = sum S(t)^2 / (T sum s(t)^2), and jointly
%                  sum S(t)' inv(sum s s') S(t) / T; p-values from their
%                  limits, integrals of squared Brownian bridges (one for
%                  each parameter), by Imhof's inversion (a large
%                  statistic: a parameter that moves over the sample)
%     pearson      the goodness-of-fit test of the fitted distribution:
%                  the residuals' probabilities F(z) in g cells of equal
%                  probability, sum (n_i - T / g)^2 / (T / g); its
%                  p-value from its law with the parameters estimated: a
%                  sum of chi-square(1) variables weighted by the
%                  eigenvalues of the cells' covariance once the estimates'
%                  effect on them is added (each day's location and scale
%                  moved by the estimates, the cells' edges by the
%                  shapes; the estimates' errors from the scores and the
%                  Hessian), by Imhof's inversion; at 5% a correct model
%                  is rejected 3.8-7.0% of the time (bench/diag_size.md).
%                  The chi-square p-value with g - 1 degrees of freedom,
%                  which ignores the estimates (2.4-4.6%), stays as
%                  pvalue_chisquare
%     news         the news impact curve: the variance h after a residual e
%                  (news.e, news.h), where the variance before it is the
%                  unconditional one (the data's where there is none), as
%                  the fitted model's own recursion gives it (for models
%                  with a constant or zero mean and no regressors; empty
%                  for the others)
%   Each test is a struct with the fields lag (or groups), statistic and
%   pvalue (vectors, one entry a lag or a number of cells); signbias and
%   nyblom have names, statistic and pvalue for their tests (nyblom's
%   last is the joint one).  The scores come from fit.scores (volfit's
%   'Scores', true), or else from the model evaluated again at the
%   estimates.
%
%   Options
%     'Lags'    the lags of the Ljung-Box tests beyond the terms left out
%               (default [1 5 10])
%     'ArchLags' the lags of the ARCH-LM test (default [5 10])
%     'Groups'  the cells of the goodness-of-fit test (default [20 30 40 50])
%     'Plot'    true: also draws the news impact curve into the current
%               figure (a new one where there is none); default false
%     'Bootstrap' B: every test's p-value by the parametric bootstrap
%               (default 0: the asymptotic laws above): B series of the
%               fit's length simulated from the fitted model (from its
%               unconditional state, 500 steps of burn-in), each fitted
%               as the data were, p = (1 + the replicates' statistics at
%               or above the data's) / (B + 1); the asymptotic p-values
%               stay as pvalue_asymptotic, and replicates counts the
%               replicates used.  About B fits' time (GARCH(1,1) on 2,000
%               days: 199 replicates in a few seconds); not for fits with
%               regressors.  The asymptotic laws' sizes at 5%:
%               bench/diag_size.md.
%     'Seed'    the bootstrap's simulations (default 1)
%     'Progress' false: no progress lines during the bootstrap
%
%   A multivariate fit of MVOLFIT: its residuals u(t) decorrelated by
%   each day's correlation, w(t) = inv(chol(R(t), 'lower')) u(t), and
%   Hosking's multivariate portmanteau test at each of 'Lags' (default
%   [1 5 10]), Q(m) = T^2 sum_j tr(C_j' inv(C_0) C_j inv(C_0)) / (T - j)
%   over the lag-j autocovariances C_j, against chi-square with d^2 m
%   degrees of freedom, on w (hosking_w: dynamics left in the means), w.^2
%   (hosking_w2: in the variances) and the products w_i w_j, i < j
%   (hosking_cross: in the correlations); for a fit with t errors on w's
%   normal scores (the normal quantiles of their t probabilities: the
%   squares of t(nu) lack the moments the chi-square law needs where nu
%   <= 8).  The estimates' effect is not taken off the degrees of
%   freedom; sizes at 5% under correct models: bench/mvoltest_size.md.  And series, each series' diagnostics as above at the
%   fit's estimates (its margin: a GARCH with the fit's errors' law), with
%   the other options; empty for a model with spillovers (note says why).
%   decorrelated holds w.
%
%   Example
%     y = dlmread('dem-gbp-returns.csv', ',', 1, 0);
%     voldiag(volfit(y, 'gjr', 'Dist', 't'))
%
%   See also VOLFIT, VOLSUMMARY, VOLDIST.

if nargin >= 1 && isstruct(fit) && isscalar(fit) && isfield(fit, 'K') && isfield(fit, 'u') && isfield(fit, 'Rt')
  out = multivariate(fit, varargin);
  if nargout > 0
    d = out;
  else
    show_mv(fit, out);
  end
  return
end
if nargin < 1 || ~isstruct(fit) || ~isfield(fit, 'z') || ~isfield(fit, 'dist')
  error('vol:voldiag:usage', 'voldiag: give the result of volfit or mvolfit.');
end
lags = [1 5 10];
arch_lags = [5 10];
groups = [20 30 40 50];
draw = false;
replicates = 0;
seed = 1;
verbose = true;
if mod(numel(varargin), 2) ~= 0
  error('vol:voldiag:options', 'voldiag: options come in name-value pairs.');
end
for k = 1:2:numel(varargin)
  value = varargin{k + 1};
  if ~ischar(varargin{k})
    error('vol:voldiag:options', 'voldiag: option names must be strings.');
  end
  switch lower(varargin{k})
    case 'plot'
      draw = flag_of(value, 'Plot', 'voldiag');
      continue
    case 'progress'
      verbose = flag_of(value, 'Progress', 'voldiag');
      continue
    case 'bootstrap'
      replicates = count_of(value, 1e5, 'voldiag', 'Bootstrap must be a whole number of replicates, 0 to 100000');
      continue
    case 'seed'
      seed = count_of(value, 2^32 - 1, 'voldiag', 'Seed must be a whole number from 0 to 2^32 - 1');
      continue
  end
  if ~isnumeric(value) || isempty(value) || any(~isfinite(value(:))) || any(value(:) < 1) || any(value(:) ~= round(value(:)))
    error('vol:voldiag:options', 'voldiag: %s must be whole numbers of at least 1.', varargin{k});
  end
  switch lower(varargin{k})
    case 'lags'
      lags = double(value(:)');
    case 'archlags'
      arch_lags = double(value(:)');
    case 'groups'
      if any(value(:) < 2)
        error('vol:voldiag:options', 'voldiag: Groups must be at least 2.');
      end
      groups = double(value(:)');
    otherwise
      error('vol:voldiag:options', 'voldiag: unknown option ''%s''.', varargin{k});
  end
end
T = nnz(~isnan(fit.z));
if T < 2 * max([lags + fit.P + fit.Q + fit.AR + fit.MA, arch_lags]) + 10
  error('vol:voldiag:data', 'voldiag: %d residuals are too few for these lags.', T);
end
if any(groups > T / 5)
  % Pearson's statistic wants at least 5 residuals expected in a cell.
  error('vol:voldiag:options', 'voldiag: Groups must be at most %d here (5 residuals a group).', floor(T / 5));
end
regressors = any(strncmp(fit.names, 'x', 1) | strncmp(fit.names, 'v', 1));
if replicates > 0 && regressors
  error('vol:voldiag:options', 'voldiag: Bootstrap simulates the fitted model, which needs the future of its regressors: not for a fit with X or XVar.');
end

out = tests(fit, lags, arch_lags, groups, true);
if replicates > 0
  out = bootstrapped(fit, out, @(f) tests(f, lags, arch_lags, groups, false), replicates, seed, verbose);
end
out.news = news_impact(fit);
if draw
  plot_news(fit, out.news);
end
if nargout > 0
  d = out;
else
  show(fit, out);
end
end

% The tests of the fit's residuals; with_p false: their statistics alone
% (the stability tests' p-values, by numerical integration, skipped).
function out = tests(fit, lags, arch_lags, groups, with_p)
z = fit.z(~isnan(fit.z));
out.ljungbox_z = weighted_ljung_box(z, lags, fit.AR + fit.MA);
out.ljungbox_z2 = weighted_ljung_box(z .^ 2, lags, fit.P + fit.Q);
[G, Z] = gradients(fit);
out.archlm = arch_lm(z, G(:, any(G ~= 0, 1)), arch_lags);  % the distribution's shapes leave h alone
out.signbias = sign_bias(z, G(:, any(G ~= 0, 1)));
[out.nyblom, S] = nyblom(fit, with_p);
out.pearson = pearson(fit, z, G, Z, S, groups, with_p);
end

% The tests' p-values by the parametric bootstrap: B series of the fit's
% length simulated from the fitted model (from its unconditional state,
% 500 steps of burn-in; one compiled call), each fitted as the data were,
% and for every statistic the share of the replicates' at or above the
% data's (the sign bias t values by their size), (1 + count) / (B + 1).
% Replicates whose fits do not converge are left out (unless the data's
% did not either: a fit evaluated at given parameters), and for a test
% whose statistics differ in number (a parameter on a bound in the
% replicate's fit: the stability tests) those replicates too.
function out = bootstrapped(fit, out, statistics, B, seed, verbose)
if ~(fit.persistence < 1)
  error('vol:voldiag:model', ['voldiag: Bootstrap simulates the fitted model, whose persistence is %g (1 or more): ', ...
                              'its variances grow without bound.'], fit.persistence);
end
try
  sim = volsimulate(fit, fit.nobs, B, 'Start', 'unconditional', 'Burn', 500, 'Seed', seed);
catch err
  error('vol:voldiag:model', 'voldiag: Bootstrap cannot simulate this fit: %s', regexprep(err.message, '^volsimulate: ', ''));
end
names = {'ljungbox_z', 'ljungbox_z2', 'archlm', 'signbias', 'nyblom', 'pearson'};
stats = cellfun(@(name) NaN(numel(out.(name).statistic), B), names, 'UniformOutput', false);
kept = false(numel(names), B);
p = progress('voldiag: bootstrap', B, verbose);
for b = 1:B
  try
    again = volfit(sim.y(:, b), fit.model, fit.options{:}, 'Scores', true, 'Progress', false);
    if again.converged || ~fit.converged
      r = statistics(again);
      for k = 1:numel(names)
        v = r.(names{k}).statistic(:);
        if numel(v) == size(stats{k}, 1)
          stats{k}(:, b) = v;
          kept(k, b) = true;
        end
      end
    end
  catch
  end
  p = progress(p, b);
end
for k = 1:numel(names)
  t = out.(names{k});
  data = t.statistic(:);
  S = stats{k}(:, kept(k, :));
  used = size(S, 2);
  if strcmp(names{k}, 'signbias')
    data(1:3) = abs(data(1:3));
    S(1:3, :) = abs(S(1:3, :));
  end
  t.pvalue_asymptotic = t.pvalue;
  t.pvalue = NaN(size(t.pvalue));
  if used > 0
    t.pvalue = reshape((1 + sum(S >= repmat(data, 1, used), 2)) / (used + 1), size(t.pvalue));
  end
  t.replicates = used;
  out.(names{k}) = t;
end
end

% Fisher and Gallagher's weighted Ljung-Box statistic over the lags
% k = p + 1 .. p + L (the first p, which the fit's terms bend, left out),
% weighted (p + L - k + 1) / L, and its p-value from the gamma
% distribution with its mean and variance under no autocorrelation,
% sum w(k) and 2 sum w(k)^2.
function r = weighted_ljung_box(x, lags, p)
x = x - mean(x);
T = numel(x);
top = max(lags) + p;
rho = zeros(1, top);
denominator = sum(x .^ 2);
for k = 1:top
  rho(k) = sum(x(1 + k:end) .* x(1:end - k)) / denominator;
end
r.lag = lags + p;
r.statistic = zeros(size(lags));
r.pvalue = zeros(size(lags));
for j = 1:numel(lags)
  L = lags(j);
  k = p + (1:L);
  w = (p + L - k + 1) / L;
  r.statistic(j) = T * (T + 2) * sum(w .* rho(k) .^ 2 ./ (T - k));
  mu = sum(w);
  v = 2 * sum(w .^ 2);
  r.pvalue(j) = gammainc(r.statistic(j) / (v / mu), mu ^ 2 / v, 'upper');
end
end

% The gradients of log h(t) and of z(t) in each free parameter at the
% estimates (the rows where z is defined), by central differences of the
% model evaluated at the estimates moved (one-sided where a side lies
% outside the model).
function [G, Z] = gradients(fit)
free = find(isfinite(fit.se(:)))';
rows = ~isnan(fit.z);
G = zeros(nnz(rows), numel(free));
Z = G;
at = @(theta) volfit(fit.y, fit.model, fit.options{:}, 'Start', theta, 'Optimise', false, 'Progress', false);
for j = 1:numel(free)
  i = free(j);
  d = 1e-5 * max(abs(fit.params(i)), 1e-3);
  [hu, zu] = moved(at, fit.params, i, d, rows);
  [hd, zd] = moved(at, fit.params, i, -d, rows);
  if isempty(hu) && isempty(hd)
    continue
  elseif isempty(hu)
    G(:, j) = (log(fit.h(rows)) - hd) / d;
    Z(:, j) = (fit.z(rows) - zd) / d;
  elseif isempty(hd)
    G(:, j) = (hu - log(fit.h(rows))) / d;
    Z(:, j) = (zu - fit.z(rows)) / d;
  else
    G(:, j) = (hu - hd) / (2 * d);
    Z(:, j) = (zu - zd) / (2 * d);
  end
end
end

% log h and z at the parameters with the i-th moved by d, on the rows where
% the fit's z is; empty where the model is not defined there.
function [lh, z] = moved(at, theta, i, d, rows)
theta(i) = theta(i) + d;
lh = [];
z = [];
try
  f = at(theta);
  if all(f.h(rows) > 0)
    lh = log(f.h(rows));
    z = f.z(rows);
  end
catch
end
end

% The regression test that w (n x m) does not explain z(t)^2 - 1 beyond
% a constant and G: the least-squares coefficients of w in the regression
% on [1, G, w], their Wald statistic with the residuals' variance
% (chi-square with m degrees of freedom), and each one's t value.
function [joint, t] = robust_lm(u, w, G)
X = [ones(size(G, 1), 1), G, w];
[Q, R] = qr(X, 0);
b = R \ (Q' * u);
resid = u - X * b;
s2 = sum(resid .^ 2) / (numel(u) - size(X, 2));
Ri = R \ eye(size(R));
m = size(w, 2);
at = size(X, 2) - m + (1:m);
V = s2 * (Ri(at, :) * Ri(at, :)');
joint = b(at)' * (V \ b(at));
t = b(at) ./ sqrt(diag(V));
end

% z(t)^2 on its L lags, robust to the estimates (ROBUST_LM).
function r = arch_lm(z, G, lags)
e = z .^ 2;
r.lag = lags;
r.statistic = zeros(size(lags));
r.pvalue = zeros(size(lags));
for j = 1:numel(lags)
  L = lags(j);
  w = zeros(numel(e) - L, L);
  for i = 1:L
    w(:, i) = e(L + 1 - i:end - i);
  end
  r.statistic(j) = robust_lm(e(L + 1:end) - 1, w, G(L + 1:end, :));
  r.pvalue(j) = gammainc(r.statistic(j) / 2, L / 2, 'upper');
end
end

% z(t)^2 on the sign and sizes of z(t-1), robust to the estimates
% (ROBUST_LM): each bias's signed root of its own statistic, and jointly.
function r = sign_bias(z, G)
last = z(1:end - 1);
negative = double(last < 0);
w = [negative, negative .* last, (1 - negative) .* last];
[joint, t] = robust_lm(z(2:end) .^ 2 - 1, w, G(2:end, :));
r.names = {'sign bias'; 'negative size bias'; 'positive size bias'; 'joint'};
r.statistic = [t; joint];
r.pvalue = [erfc(abs(t) / sqrt(2)); gammainc(joint / 2, 1.5, 'upper')];
end

% The news impact curve: the model evaluated at its estimates on the two
% observations mu + e and mu, from presample values at the variance level
% v, so that h(2) is the variance after the residual e (h(1), the same for
% every e, is the variance before it).
function news = news_impact(fit)
news = struct('e', [], 'h', []);
codes = volcodes();
which = strcmp(fit.model, codes.models);
if ~any(strcmp(fit.mean, {'constant', 'zero'})) || any(strncmp(fit.names, 'x', 1) | strncmp(fit.names, 'v', 1))
  return
end
v = fit.unconditional_variance;
if ~(isfinite(v) && v > 0)
  v = var(fit.y);
end
presample = v * [1, 1, 0.5];
presample = presample(1:codes.presamples(which));
at = @(y) volfit(y, fit.model, fit.options{:}, 'Start', fit.params, 'Optimise', false, 'Presample', presample);
mu = sum(fit.params(strcmp(fit.names, 'mu')));
% With lambda sqrt(h) in the mean, the first observation's level is mu
% plus lambda sqrt(h(1)), h(1) the presample's (its MA terms' residuals
% before the sample are 0).
lambda = fit.params(strcmp(fit.names, 'lambda'));
if ~isempty(lambda)
  first = at([mu; mu]);
  mu = mu + lambda * sqrt(first.h(1));
end
news.e = sqrt(v) * linspace(-5, 5, 201)';
news.h = zeros(size(news.e));
for i = 1:numel(news.e)
  step = at([mu + news.e(i); mu]);
  news.h(i) = step.h(2);
end
end

function plot_news(fit, news)
parent = get(0, 'CurrentFigure');
if isempty(parent)
  parent = figure();
end
clf(parent);
ax = axes('Parent', parent);
if isempty(news.e)
  title(ax, 'No news impact curve for this model''s mean');
  return
end
plot(ax, news.e, news.h, 'b');
xlabel(ax, 'residual e(t-1)');
ylabel(ax, 'variance h(t)');
title(ax, ['News impact curve: ', vollabel(fit)], 'FontSize', 10);
end

% Nyblom's statistics on the free parameters' scores.
function [r, S] = nyblom(fit, with_p)
S = fit.scores;
if isempty(S)
  again = volfit(fit.y, fit.model, fit.options{:}, 'Start', fit.params, 'Optimise', false, 'Scores', true);
  S = again.scores;
end
free = isfinite(fit.se(:))';
S = S(:, free);
T = size(S, 1);
C = cumsum(S);
r.names = [fit.names(free); {'joint'}];
individual = sum(C .^ 2) ./ (T * sum(S .^ 2));
joint = sum(sum((C / (S' * S)) .* C)) / T;
r.statistic = [individual(:); joint];
k = [ones(numel(individual), 1); size(S, 2)];
r.pvalue = NaN(size(r.statistic));
for i = 1:numel(k) * with_p
  r.pvalue(i) = bridge_tail(r.statistic(i), k(i));
end
end

% P(Q > x) for Q the sum of k integrals of independent squared Brownian
% bridges: Q = sum_j chi2_k(j) / (j pi)^2, the first 50 terms by Imhof's
% inversion of its characteristic function, the rest by their mean.
function p = bridge_tail(x, k)
lambda = 1 ./ ((1:50) * pi) .^ 2;
x = x - k * (1 / 6 - sum(lambda));
p = 0.5 + quadgk(@(u) reshape(imhof(u(:)', lambda, k, x), size(u)), 0, Inf, 'AbsTol', 1e-10) / pi;
p = min(max(p, 0), 1);
end

% Imhof's integrand sin(theta(u)) / (u rho(u)) at the row u.
function v = imhof(u, lambda, k, x)
lu = lambda' * u;
theta = 0.5 * k * sum(atan(lu), 1) - 0.5 * x * u;
rho = prod((1 + lu .^ 2) .^ (k / 4), 1);
v = sin(theta) ./ (u .* rho);
end

% Pearson's statistic of the residuals' probabilities u = F(z) in g cells
% of equal probability, sum (n_i - T / g)^2 / (T / g), for each g in
% groups.  Its law with the parameters estimated: the cells' shares less
% 1 / g move with the estimates by D (theta^ - theta), D their expected
% derivatives (from each day's location and scale moves, m(t) + c z'
% g(t) / 2 with m = -dz/dtheta - z g / 2 and g = dlog h/dtheta, and the
% cells' edges c moving with the shapes), and theta^ - theta is vcov times
% the sum of the scores; so the shares are the mean of
% psi(t) = 1(u(t) in cell) - 1/g + T D vcov s(t), and the statistic T g
% times the squared norm of that mean is near sum lambda_j chi2(1), lambda
% the eigenvalues of g cov(psi): the p-value by Imhof's inversion.  The
% chi-square one with g - 1 degrees of freedom, which takes no account of
% the estimates (conservative), stays as pvalue_chisquare.
function r = pearson(fit, z, G, Z, S, groups, with_p)
shape = shape_params(fit);
u = voldist('cdf', fit.dist, shape, z);
T = numel(u);
r.groups = groups;
r.statistic = zeros(size(groups));
r.pvalue = NaN(size(groups));
r.pvalue_chisquare = zeros(size(groups));
free = find(isfinite(fit.se(:)))';
V = fit.vcov(free, free);
S = S(end - T + 1:end, :);
M = -Z - 0.5 * repmat(z, 1, numel(free)) .* G;  % each day's location move
% the shapes among the free parameters, and their places in shape
at_shape = find(ismember(free, numel(fit.params) - numel(shape) + 1:numel(fit.params)));
for j = 1:numel(groups)
  g = groups(j);
  bin = min(floor(u * g), g - 1);
  counts = accumarray(bin(:) + 1, 1, [g, 1]);
  r.statistic(j) = sum((counts - T / g) .^ 2) / (T / g);
  r.pvalue_chisquare(j) = gammainc(r.statistic(j) / 2, (g - 1) / 2, 'upper');
  if ~with_p
    continue
  elseif any(~isfinite(V(:))) || isempty(S)
    r.pvalue(j) = r.pvalue_chisquare(j);  % no estimates' effect to add
    continue
  end
  % The cells' edges and the expected share's derivative at each edge.
  c = voldist('quantile', fit.dist, shape, (1:g - 1)' / g);
  f = voldist('pdf', fit.dist, shape, c);
  E = repmat(f, 1, numel(free)) .* (repmat(mean(M, 1), g - 1, 1) + 0.5 * c * mean(G, 1));
  for k = 1:numel(at_shape)
    s = free(at_shape(k)) - (numel(fit.params) - numel(shape));
    d = 1e-6 * max(abs(shape(s)), 1);
    up = shape;
    up(s) = up(s) + d;
    down = shape;
    down(s) = down(s) - d;
    E(:, at_shape(k)) = -(voldist('cdf', fit.dist, up, c) - voldist('cdf', fit.dist, down, c)) / (2 * d);
  end
  D = diff([zeros(1, numel(free)); E; zeros(1, numel(free))]);
  cells = full(sparse(1:T, bin(:) + 1, 1, T, g));
  psi = cells - 1 / g + T * S * V * D';
  psi = psi - repmat(mean(psi, 1), T, 1);
  lambda = eig(g * (psi' * psi) / T);
  lambda = lambda(lambda > 1e-10 * max(lambda));
  r.pvalue(j) = mixture_tail(r.statistic(j), lambda);
end
end

% P(Q > x) for Q = sum lambda_j chi2(1), by Imhof's inversion.
function p = mixture_tail(x, lambda)
p = 0.5 + quadgk(@(u) reshape(imhof(u(:)', lambda(:)', 1, x), size(u)), 0, Inf, 'AbsTol', 1e-10) / pi;
p = min(max(p, 0), 1);
end

function show(fit, d)
fprintf('Diagnostics of the standardised residuals: %s\n', vollabel(fit));
if isfield(d.ljungbox_z, 'replicates')
  fprintf('(p-values by the parametric bootstrap: %d replicates)\n', d.ljungbox_z.replicates);
end
fprintf('\n');
fprintf('Weighted Ljung-Box tests        lag   statistic   p-value\n');
rows(d.ljungbox_z, 'lag', 'on z');
rows(d.ljungbox_z2, 'lag', 'on z^2');
fprintf('\nARCH-LM test                    lag   statistic   p-value\n');
rows(d.archlm, 'lag', '');
fprintf('\nSign bias tests                       statistic   p-value\n');
for i = 1:numel(d.signbias.names)
  fprintf('  %-34s %10.4f %9.4f\n', d.signbias.names{i}, d.signbias.statistic(i), d.signbias.pvalue(i));
end
fprintf('\nNyblom stability tests                statistic   p-value\n');
for i = 1:numel(d.nyblom.names)
  fprintf('  %-34s %10.4f %9.4f\n', d.nyblom.names{i}, d.nyblom.statistic(i), d.nyblom.pvalue(i));
end
fprintf('\nGoodness of fit (Pearson)     cells   statistic   p-value\n');
rows(d.pearson, 'groups', '');
end

% A multivariate fit's diagnostics: its options checked here ('Lags' for
% the portmanteau tests and each series'; the others passed to each
% series' diagnostics).
function out = multivariate(fit, options)
lags = [1 5 10];
if mod(numel(options), 2) ~= 0
  error('vol:voldiag:options', 'voldiag: options come in name-value pairs.');
end
for k = 1:2:numel(options)
  if ~ischar(options{k})
    error('vol:voldiag:options', 'voldiag: option names must be strings.');
  end
  if strcmpi(options{k}, 'lags')
    value = options{k + 1};
    if ~isnumeric(value) || isempty(value) || any(~(value(:) >= 1)) || any(value(:) ~= round(value(:)))
      error('vol:voldiag:options', 'voldiag: Lags must be whole numbers of at least 1.');
    end
    lags = double(value(:)');
  elseif strcmpi(options{k}, 'bootstrap') || strcmpi(options{k}, 'plot')
    error('vol:voldiag:options', 'voldiag: %s is for a fit of volfit, not of mvolfit.', options{k});
  end
end
if size(fit.u, 1) < 2 * max(lags) + 10
  error('vol:voldiag:data', 'voldiag: %d residuals are too few for these lags.', size(fit.u, 1));
end
out = mv_diag(fit, lags, options);
end

function show_mv(fit, d)
fprintf('Diagnostics of a %d-series fit (%s): the residuals decorrelated by each day''s correlation\n\n', fit.K, fit.correlation);
fprintf('Hosking''s portmanteau tests           lag   statistic   p-value\n');
rows(d.hosking_w, 'lag', 'on w (means)');
rows(d.hosking_w2, 'lag', 'on w^2 (variances)');
rows(d.hosking_cross, 'lag', 'on w_i w_j (correlations)');
if isempty(d.series)
  fprintf('\n(%s)\n', d.note);
  return
end
fprintf('\nEach series: Ljung-Box of z (lag %d) and z^2, ARCH-LM, joint sign bias, joint stability (p-values)\n', ...
        d.series(1).ljungbox_z.lag(end));
for k = 1:fit.K
  s = d.series(k);
  fprintf('  %-12s %9.4f %9.4f %9.4f %9.4f %9.4f\n', fit.series{k}, s.ljungbox_z.pvalue(end), s.ljungbox_z2.pvalue(end), ...
          s.archlm.pvalue(end), s.signbias.pvalue(end), s.nyblom.pvalue(end));
end
end

function rows(r, field, what)
for j = 1:numel(r.statistic)
  if j == 1
    label = what;
  else
    label = '';
  end
  fprintf('  %-28s %5d %11.4f %9.4f\n', label, r.(field)(j), r.statistic(j), r.pvalue(j));
end
end
