function r = mv_margin_fit(Y, specs, o)
% The two-step fit of MVOLFIT over each series' own VOLFIT model
% ('Margins') or a copula ('Copula'):
%   1. each series k by volfit(Y(:, k), specs{k}{:}): its variances h
%      and standardised residuals z;
%   2. the correlation (constant or DCC, with o's conventions) with the
%      margins held, on the days every margin has (after the longest
%      ARMA mean's first days):
%      - no copula: on z, with normal or multivariate t errors (o.dist).
%        The log-likelihood is that of the returns, the correlation's
%        density of z less sum log sqrt(h);
%      - a copula: on the margins' probability integral transforms
%        p = F_k(z) (each margin's distribution) through the copula's
%        own margin, x = the standard normal's quantile of p (Gaussian)
%        or the unit-variance t's with the copula's nu (t; nu > 2, found
%        on its profile likelihood).  The log-likelihood is the margins'
%        own plus the copula's, sum over days of
%        log f(x(t); R(t)) - sum_k log f1(x(t,k)).
%   The correlation step runs in MVOLENGINE on x (or z) with every
%   variance held at 1.
%   Standard errors: the two-step estimator's sandwich (the margins'
%   scores and Hessians from VOLFIT, the correlation's from the engine;
%   the cross derivatives of the correlation's score in the margins'
%   parameters, and the t copula's nu, by central differences).
%
% o: correlation, mn, asymmetric, conventions (the engine's setup 11:12),
% dist ('normal' or 't'), copula ('none', 'gaussian', 't'), want_se,
% maxeval, start (every parameter, or empty), optimise (false: the
% model evaluated at start) and fix (Fix's {'name', value, ...}: the
% correlation's parameters and nu; a margin's are held in its model
% cell).  r: what MVOLFIT's result is built from.

[T, K] = size(Y);
c.copula = o.copula;
c.constant = strcmp(o.correlation, 'constant');
edist = o.dist;
if ~strcmp(o.copula, 'none')
  edist = {'normal', 't'};
  edist = edist{1 + strcmp(o.copula, 't')};
end
% The correlation step's engine layout: every variance held at 1.
L = mv_layout(K, 1, false, o.correlation, o.mn, edist, 'zero', o.asymmetric);
L.setup(11:12) = o.conventions;
c.L = L;
own = margin_starts(Y, specs, o.start, o.optimise, numel(L.corr) + numel(L.shape));
first = cell(1, K);
for k = 1:K
  try
    first{k} = volfit(Y(:, k), specs{k}{:}, own{k}{:}, 'Scores', true);
  catch err
    error('vol:mvolfit:first', 'mvolfit: series %d''s margin: %s', k, regexprep(err.message, '^volfit: ', ''));
  end
end
first = [first{:}];
% The days every margin has: an ARMA mean's first AR days have no z.
skip = max(arrayfun(@(f) find(isfinite(f.z), 1) - 1, first));
rows = skip + 1:T;
Z = zeros(numel(rows), K);
H = Z;
for k = 1:K
  Z(:, k) = first(k).z(rows);
  H(:, k) = first(k).h(rows);
end

c.margins = first;
% The parameters: each margin's (named with its series), then the
% correlation's and the copula's or the errors' nu.
n1 = arrayfun(@(f) numel(f.params), first);
m = sum(n1);
names = [cell2mat(arrayfun(@(k) strcat(first(k).names(:), sprintf('(%d)', k)), 1:K, 'UniformOutput', false)'); ...
         L.names(L.corr); repmat({'nu'}, numel(L.shape), 1)];
corr_at = m + (1:numel(L.corr));
% (In names the correlation's parameters follow the margins', at m + 1.)
fixed = fix_values(o.fix, names, corr_at(c.constant), 'mvolfit', held_space(L, numel(names), m + 1 - L.corr(1), false));
if any(~isnan(fixed(1:m)))
  error('vol:mvolfit:options', ['mvolfit: a margin''s parameters are held in its model cell, ', ...
         '{''garch'', ''Fix'', {''omega'', 0.02}}: Fix here holds the correlation''s and nu.']);
end
fixed = fixed(m + 1:end);
held = false(L.n, 1);
held([L.corr, L.shape]) = ~isnan(fixed);
c.fixed = NaN(L.n, 1);
c.fixed([L.corr, L.shape]) = fixed;
theta = zeros(L.n, 1);
theta(L.omega) = 1;  % every variance 1: the correlation's data are the margins' scores
c.free = false(L.n, 1);
c.free(L.corr) = true;
c.free(L.shape) = strcmp(o.copula, 'none');
c.free(held) = false;
c.nu_free = strcmp(o.copula, 't') && ~any(held(L.shape));  % the t copula's nu, on its profile
c.shrunk = o.shrunk;
c.target = [];
c.composite = o.composite;  % the pairs' likelihood's code (0: the full one)
Pit = [];
if ~strcmp(o.copula, 'none')
  Pit = pit(first, Z);
end

% The correlation step (or, at given parameters, its value there).
nu = [];
given = [];
if ~isempty(o.start)
  given = o.start(sum(arrayfun(@(f) numel(f.params), first)) + 1:end);
  if c.constant
    Rs = eye(K);
    Rs(tril(true(K), -1)) = given(1:numel(L.corr));
    Rs = Rs + tril(Rs, -1)';
    [~, bad] = chol(Rs);
    if bad
      error('vol:mvolfit:start', 'mvolfit: the starting correlation is not a valid correlation matrix (symmetric, unit diagonal, positive definite).');
    end
    given(1:numel(L.corr)) = mv_corr('c', Rs);
  end
  theta([L.corr, L.shape]) = given;
end
theta(held) = c.fixed(held);
if ~o.optimise
  nu = theta(L.shape);
  if strcmp(o.copula, 'none')
    nu = [];
  end
  X = scores_of(c, Z, Pit, nu);
  c = with_target(c, X);
  [~, info] = engine(c, X, [L.setup(1:7), 1, 0, 0, L.setup(11:12)], theta, c.free);
  ll = info(1);
elseif c.nu_free
  % nu on its profile: at each value the correlation's maximum (nu > 2:
  % the copula's t has unit variance).
  profile = @(s) -copula_fit(c, Pit, theta, 2 + exp(s), o.maxeval);
  s = fminbnd(profile, log(0.05), log(498), optimset('TolX', 1e-7));
  nu = 2 + exp(s);
elseif strcmp(o.copula, 't')
  nu = theta(L.shape);  % held
end
if o.optimise
  X = scores_of(c, Z, Pit, nu);
  c = with_target(c, X);
  [ll, theta, info] = corr_fit(c, X, theta, nu, o.maxeval, ~isempty(given));
end
setup = L.setup;
setup(8:10) = [o.maxeval, 0, o.want_se];
setup(13) = c.composite;
[~, ~, G, S, ~, Rt, Q] = engine(c, X, setup, theta, c.free);
if c.composite > 0
  % Estimated on pairs: the model's own likelihood, correlations and
  % last Q's at those estimates.
  [~, info_full, ~, ~, ~, Rt, Q] = engine(c, X, [L.setup(1:7), 1, 0, 0, L.setup(11:12), 0], theta, c.free);
  ll = info_full(1);
end
r.target = c.target;

r.first = first;
r.loglik = ll + extra(c, X, H, nu);
r.status = info(3);
r.evaluations = info(2);
r.rows = rows;
r.e = Z .* sqrt(H);
r.h = H;
r.u = X;
r.pit = Pit;
r.Rt = Rt;
r.Q = Q;
r.params = [cell2mat(arrayfun(@(f) f.params(:), first, 'UniformOutput', false)'); theta(L.corr); theta(L.shape)];
r.held = [false(m, 1); held([L.corr, L.shape])];
lay.K = K;
lay.mean = 'zero';
lay.per = K;
lay.mu = []; lay.omega = []; lay.A = []; lay.B = [];
lay.corr = m + (1:numel(L.corr));
lay.shape = m + numel(L.corr) + (1:numel(L.shape));
lay.n = numel(r.params);
lay.cell = L.cell;
lay.margin = mat2cell(1:m, 1, n1);
lay.names = names;
lay.setup = L.setup;
r.layout = lay;
r.V = NaN(lay.n);
if o.want_se
  r.V = sandwich(c, Z, Pit, theta, nu, G, S, lay, rows, T);
end
end

% The engine's correlation step on X.  The constant correlation, but
% for the t copula's, is the closed form (the uncentred correlation) as
% in the fit over GARCH margins, with nu alone fitted for t errors; the
% t copula's is fitted at its nu.  ll the correlation's log-likelihood.
function [ll, theta, info] = corr_fit(c, X, theta, nu, maxeval, started)
L = c.L;
if nargin < 6
  started = false;  % (else theta holds the correlation's start, and nu's)
end
if ~isempty(nu)
  theta(L.shape) = nu;
elseif ~isempty(L.shape) && ~started
  theta(L.shape) = 8;  % the errors' nu, from 8
end
climb = c.free;
held = ~isnan(c.fixed);
if c.constant
  if (~started || isempty(nu)) && ~any(held(L.corr))
    theta(L.corr) = mv_corr('c', corr_of(X));
  end
  climb(L.corr) = ~isempty(nu) & c.free(L.corr);
elseif ~started
  theta = dcc_start(X, L, theta, L.setup(4:5), ones(L.K, 1));
end
theta(held) = c.fixed(held);
setup = L.setup;
setup(8:10) = [maxeval, any(climb), 0];
setup(13) = c.composite;
[theta, info] = engine(c, X, setup, theta, climb);
ll = info(1);
end

% The t copula's log-likelihood at nu, the correlation at its maximum there.
function ll = copula_fit(c, Pit, theta, nu, maxeval)
X = scores_of(c, [], Pit, nu);
c = with_target(c, X);
ll = corr_fit(c, X, theta, nu, maxeval) + extra(c, X, [], nu);
end

% What the log-likelihood adds to the correlation step's: the margins'
% variances (no copula), or the margins' own likelihoods less the
% copula's margins' densities.
function v = extra(c, X, H, nu)
if strcmp(c.copula, 'none')
  v = -0.5 * sum(log(H(:)));
else
  v = sum([c.margins.loglik]) - sum(sum(log_margin(c.copula, X, nu)));
end
end

% The copula's margin's log-density at x: the standard normal, or the t
% of unit variance with nu degrees of freedom.
function f = log_margin(copula, x, nu)
if strcmp(copula, 'gaussian')
  f = -0.5 * x .* x - 0.5 * log(2 * pi);
else
  f = gammaln((nu + 1) / 2) - gammaln(nu / 2) - 0.5 * log(pi * (nu - 2)) - (nu + 1) / 2 * log1p(x .* x / (nu - 2));
end
end

% Each margin's probability integral transform of its z, kept inside
% (0, 1) where a tail rounds to 0 or 1.
function p = pit(first, Z)
p = Z;
for k = 1:size(Z, 2)
  p(:, k) = voldist('cdf', first(k).dist, shape_params(first(k)), Z(:, k));
end
p = min(max(p, realmin), 1 - eps / 2);
end

% The correlation's data: z itself, or the copula's scores of the PITs.
function X = scores_of(c, Z, Pit, nu)
switch c.copula
  case 'none'
    X = Z;
  case 'gaussian'
    X = -sqrt(2) * erfcinv(2 * Pit);
  otherwise
    X = voldist('quantile', 't', nu, Pit);
end
end

% The engine on X with every variance held at 1 (MV_ENGINE), at c's
% target (the shrunk one, or [] for the data's).
function varargout = engine(c, X, setup, theta, free)
varargout = cell(1, max(nargout, 1));
[varargout{:}] = mv_engine(X, setup, theta, double(free), ones(size(X, 2), 1), c.target);
end

% The correlation's target where it is shrunk: that of X (the fit's
% scores), held from there.
function c = with_target(c, X)
if c.shrunk
  c.target = shrunk_target(X);
end
end

% The second step's summed scores at the data Z (or PITs): the
% correlation's from the engine, and the t copula's nu by a central
% difference of the log-likelihood.
function g = second_scores(c, Z, Pit, theta, nu)
L = c.L;
setup = L.setup;
setup(8:10) = [1, 0, 0];
setup(13) = c.composite;
X = scores_of(c, Z, Pit, nu);
if ~isempty(nu)
  theta(L.shape) = nu;
end
[~, ~, ~, S] = engine(c, X, setup, theta, c.free);
g = sum(S(:, c.free), 1)';
if c.nu_free
  d = 1e-4 * nu;
  g(end + 1) = (copula_value(c, Pit, theta, nu + d) - copula_value(c, Pit, theta, nu - d)) / (2 * d);
end
end

% The copula's log-likelihood at nu with the correlation's parameters held.
function ll = copula_value(c, Pit, theta, nu)
L = c.L;
X = scores_of(c, [], Pit, nu);
theta(L.shape) = nu;
[~, info] = engine(c, X, [L.setup(1:7), 1, 0, 0, L.setup(11:12)], theta, c.free);
ll = info(1) - sum(sum(log_margin(c.copula, X, nu)));
end

% Each day's copula log-likelihood at nu (the correlation's parameters
% held): the unit-variance multivariate t's log-density at x(t) with the
% day's correlation, less its margins'.
function l = copula_days(c, Pit, theta, nu)
L = c.L;
K = L.K;
X = scores_of(c, [], Pit, nu);
theta(L.shape) = nu;
[~, ~, ~, ~, ~, Rt] = engine(c, X, [L.setup(1:7), 1, 0, 0, L.setup(11:12)], theta, c.free);
T = size(X, 1);
if size(Rt, 2) == K
  Rt = repmat(Rt, 1, T);
end
% Each day's Cholesky factor, the days side by side.
Rp = permute(reshape(Rt, K, K, T), [3 1 2]);
F = zeros(T, K, K);
for j = 1:K
  F(:, j, j) = sqrt(Rp(:, j, j) - sum(F(:, j, 1:j - 1) .^ 2, 3));
  for i = j + 1:K
    F(:, i, j) = (Rp(:, i, j) - sum(F(:, i, 1:j - 1) .* F(:, j, 1:j - 1), 3)) ./ F(:, j, j);
  end
end
w = zeros(T, K);
logdet = zeros(T, 1);
for i = 1:K
  w(:, i) = (X(:, i) - sum(reshape(F(:, i, 1:i - 1), T, i - 1) .* w(:, 1:i - 1), 2)) ./ F(:, i, i);
  logdet = logdet + 2 * log(F(:, i, i));
end
q = sum(w .* w, 2);
l = gammaln((nu + K) / 2) - gammaln(nu / 2) - K / 2 * log(pi * (nu - 2)) - 0.5 * logdet - ...
    (nu + K) / 2 * log1p(q / (nu - 2)) - sum(log_margin('t', X, nu), 2);
end

% The two-step sandwich A^-1 B A^-T over every parameter: A = [H11 0;
% H21 H22], B the stacked scores' cross products over the T days (the
% margins' on their own days, the correlation's on the common ones).
function V = sandwich(c, Z, Pit, theta, nu, G, S, lay, rows, T)
V = NaN(lay.n);
first = c.margins;
L = c.L;
K = L.K;
% The margins' free parameters (held ones have no covariance).
one = [];
blocks = cell(1, K);
for k = 1:K
  keep = find(isfinite(diag(first(k).vcov)));
  blocks{k} = keep;
  one = [one, lay.margin{k}(keep)];
end
n1 = numel(one);
two = [lay.corr(c.free(L.corr)), lay.shape(c.free(L.shape) | c.nu_free)];
n2 = numel(two);
H11 = zeros(n1);
Sc = zeros(T, n1 + n2);
at = 0;
for k = 1:K
  f = first(k);
  keep = blocks{k};
  j = at + (1:numel(keep));
  H11(j, j) = -scaled_inv(f.vcov(keep, keep));
  Sc(T - size(f.scores, 1) + 1:T, j) = f.scores(:, keep);
  at = at + numel(keep);
end
% The second step's Hessian and its days' scores.
H22 = G(c.free, c.free);
S2 = S(:, c.free);
if c.nu_free
  d = 1e-4 * nu;
  up = second_scores(c, Z, Pit, theta, nu + d);
  down = second_scores(c, Z, Pit, theta, nu - d);
  cross = (up(1:end - 1) - down(1:end - 1)) / (2 * d);
  l0 = copula_value(c, Pit, theta, nu);
  curv = (copula_value(c, Pit, theta, nu + d) - 2 * l0 + copula_value(c, Pit, theta, nu - d)) / (d * d);
  H22 = [H22, cross; cross', curv];
  S2 = [S2, (copula_days(c, Pit, theta, nu + d) - copula_days(c, Pit, theta, nu - d)) / (2 * d)];
end
Sc(rows, n1 + (1:n2)) = S2;
% The second step's score in each margin parameter, by central differences.
H21 = zeros(n2, n1);
at = 0;
for k = 1:K
  f = first(k);
  for j = blocks{k}(:)'
    at = at + 1;
    step = 1e-5 * max(abs(f.params(j)), 1e-2);
    g = zeros(n2, 2);
    for side = 1:2
      p = f.params(:);
      p(j) = p(j) + (3 - 2 * side) * step;
      moved = volfit(f.y, f.model, f.options{:}, 'Start', p', 'Optimise', false);
      Zs = Z;
      Zs(:, k) = moved.z(rows);
      Ps = Pit;
      if ~isempty(Pit)
        Ps(:, k) = pit(moved, Zs(:, k));
      end
      g(:, side) = second_scores(c, Zs, Ps, theta, nu);
    end
    H21(:, at) = (g(:, 1) - g(:, 2)) / (2 * step);
  end
end
A = [H11, zeros(n1, n2); H21, H22];
if any(~isfinite(A(:))) || any(~isfinite(Sc(:)))
  return
end
Ai = scaled_inv(A);
order = [one, two];
V(order, order) = Ai * (Sc' * Sc) * Ai';
end

% Each margin's own options for a given Start: its parameters from the
% vector's head ('Start' and, to evaluate, 'Optimise', false), their
% counts from a fit of one evaluation on its series; none without Start.
% The vector must hold them and the rest (the correlation's and nu).
function own = margin_starts(Y, specs, start, optimise, rest)
K = numel(specs);
own = repmat({{}}, 1, K);
if isempty(start)
  return
end
at = 0;
for k = 1:K
  try
    probe = volfit(Y(:, k), specs{k}{:}, 'MaxEval', 1);
  catch err
    error('vol:mvolfit:first', 'mvolfit: series %d''s margin: %s', k, regexprep(err.message, '^volfit: ', ''));
  end
  n = numel(probe.params);
  if at + n > numel(start)
    error('vol:mvolfit:start', 'mvolfit: Start has %d values: too few for the margins'' parameters, in the order of fit.names (a fit''s params).', numel(start));
  end
  own{k} = {'Start', start(at + (1:n))'};
  if ~optimise
    own{k} = [own{k}, {'Optimise', false}];
  end
  at = at + n;
end
if numel(start) ~= at + rest
  error('vol:mvolfit:start', 'mvolfit: Start must have %d values, in the order of fit.names (a fit''s params).', at + rest);
end
end
