function t = mvoltest(fit, varargin)
% MVOLTEST  Tests for choosing a multivariate model: spillovers and dynamic correlation.
%
%   t = mvoltest(fit)
%   t = mvoltest(fit, 'Lags', s)
%   t = mvoltest(fit, 'Bootstrap', B)
%   t = mvoltest(restricted, general)
%   t = mvoltest(restricted, general, 'Bootstrap', B)
%
%   On a fit of MVOLFIT without spillovers:
%     spillover_lm         the Lagrange-multiplier test of no volatility
%                          interactions (Nakatani and Terasvirta 2009):
%                          the spillover model's score at the diagonal
%                          fit's estimates (every A_L(k,l) and B_L(k,l),
%                          k ~= l, at 0), against the scores' outer
%                          product; 2 P K (K-1) degrees of freedom
%     spillover_lm_robust  the form robust to non-normal errors and to
%                          the estimator (the joint or the two-step
%                          fit's): each series' u(t)^2 - 1 against the
%                          derivatives of its log-variance in the
%                          spillovers less their projection on a constant
%                          and the gradient in its own parameters (what
%                          their estimates do to u), stacked over the
%                          series, against the sum's covariance when u(t)
%                          is independent of the past; same degrees of
%                          freedom.  Its p-value by resampling: 199
%                          replicates of the series (rows of u drawn
%                          together, each series rebuilt by its own model,
%                          its parameters refitted by VOLFIT one series at
%                          a time), the chi-square one as
%                          pvalue_asymptotic (by the chi-square law alone
%                          with 'Bootstrap', 0); not computed for K > 10
%                          (its 2 P K (K-1) restrictions: test groups)
%   On a fit with constant correlation:
%     constant_correlation the regression test of constant against
%                          dynamic correlation: the standardised
%                          residuals, decorrelated by R^(-1/2) (with t
%                          errors their normal scores), their
%                          cross products regressed on a constant and s
%                          lags of themselves ('Lags', default 5); the
%                          Wald statistic of the s lags' coefficients,
%                          chi-square with s degrees of freedom (it
%                          needs no dynamic fit; at 5% it rejects 3.2-4.4% of constant
%                          correlations and 91-100% of DCC ones,
%                          bench/mvoltest_size.md)
%   On two nested fits (the second with spillovers, or dynamic
%   correlation, the first without):
%     lr                   2 (loglik(general) - loglik(restricted)),
%                          chi-square with the difference in parameters as
%                          degrees of freedom (under the null the
%                          spillovers sit on their bound 0, so the test is
%                          conservative there).  Constant against DCC(1,1)
%                          correlation (joint fits, the same errors and
%                          spillovers): the restricted model is the
%                          dynamic one at a = b = 0, refitted (its
%                          correlation the target; the constant model's
%                          estimate is another, so that it is not nested
%                          exactly), and the p-value comes from the
%                          statistic's law where a sits on its bound and b
%                          is not identified: the supremum over b of a's
%                          score process (b on a grid to 0.999; its
%                          correlation from the efficient scores, its mean
%                          in a sample of this length from the target
%                          holding every day's news), 10,000 draws; lr.b
%                          and lr.drift hold the grid and the score sums'
%                          means.  At 5%, on series of constant
%                          correlation, it rejects 3.4-5.2% (the
%                          chi-square law 1.2-2.2%).  'Bootstrap', B gives
%                          the p-value by the parametric bootstrap from the
%                          restricted fit instead, both models fitted as
%                          given to each replicate (49 replicates: 3.0%)
%
%   Sizes at 5%, on 500 series of 2,000 without spillovers (K = 2 and 3,
%   constant and DCC correlations, normal and t(6) errors;
%   bench/mvoltest_size.md): the robust form's resampled p-value rejects
%   3.8-4.2% (joint and two-step fits), its chi-square one 6.4-8.8%; the outer product's form
%   6.4-11.6% with normal errors and 26.6% with t(6) errors fitted as
%   normal.  'Bootstrap', B sets the robust form's replicates and gives the
%   outer product's p-value by the parametric bootstrap: B series
%   simulated from the fit, each fitted as the fit was (B joint fits:
%   about 0.3 s each for K = 3 and T = 2,000), p = (1 + the replicates'
%   statistics at or above the data's) / (B + 1); the chi-square ones
%   stay as pvalue_asymptotic.  'Seed' (default 1) sets the simulations,
%   'Progress', false silences the progress lines.  With 49 replicates
%   that bootstrap rejects 3.5% of the sets above with normal errors and
%   17% with t(6) errors fitted as normal (it draws from the fitted
%   distribution: fit the one the data have).

%   Each test is a struct with name, statistic, df, pvalue and note;
%   without an output they are printed.  The outer product's form wants
%   the diagonal model's maximum (a 'joint' fit, the default for K <= 10):
%   at a two-step fit it is not computed (NaN, and a note that says so).
%
%   Example
%     P = dlmread('eu-stock-markets.csv', ',', 1, 0);
%     Y = 100 * diff(log(P(:, 2:5)));
%     mvoltest(mvolfit(Y))
%
%   See also MVOLFIT.

if ~isstruct(fit) || ~isfield(fit, 'layout')
  error('vol:mvoltest:fit', 'mvoltest: the first argument must be a fit of mvolfit.');
end
lags = 5;
replicates = 0;
resamples = 199;  % the robust spillover form's, 'Bootstrap' sets both
seed = 1;
show = true;
options = varargin;
general = [];
if ~isempty(options) && isstruct(options{1})
  general = options{1};
  options = options(2:end);
end
if mod(numel(options), 2) ~= 0
  error('vol:mvoltest:options', 'mvoltest: options come in name-value pairs.');
end
for k = 1:2:numel(options)
  if ~ischar(options{k})
    error('vol:mvoltest:options', 'mvoltest: option names must be strings.');
  end
  switch lower(options{k})
    case 'lags'
      lags = options{k + 1};
      if ~isnumeric(lags) || ~isscalar(lags) || ~(lags >= 1) || lags ~= round(lags)
        error('vol:mvoltest:options', 'mvoltest: Lags must be a positive whole number.');
      end
      lags = double(lags);
      % The regression needs more observations than coefficients.
      if lags + 1 >= size(fit.u, 1) - lags
        error('vol:mvoltest:options', 'mvoltest: Lags must leave more observations than coefficients: below %d here.', ...
              floor((size(fit.u, 1) - 1) / 2));
      end
    case 'bootstrap'
      replicates = count_of(options{k + 1}, 1e5, 'mvoltest', 'Bootstrap must be a whole number of replicates, 0 to 100000');
      resamples = replicates;
    case 'seed'
      seed = count_of(options{k + 1}, 2^32 - 1, 'mvoltest', 'Seed must be a whole number from 0 to 2^32 - 1');
    case 'progress'
      show = flag_of(options{k + 1}, 'Progress', 'mvoltest');
    otherwise
      error('vol:mvoltest:options', 'mvoltest: unknown option ''%s''.', options{k});
  end
end
if ~isempty(general)
  tests = struct('lr', lr_test(fit, general));
  if replicates == 0 && strcmp(general.correlation, 'dynamic') && strcmp(fit.correlation, 'constant')
    if nested_dcc(fit, general)
      tests.lr = dcc_lr(fit, general, seed);
    else
      tests.lr.note = ['chi-square p-value, conservative here (the dynamic model does not nest the constant one ', ...
                       'exactly): ''Bootstrap'', 99 gives one that holds its size'];
    end
  end
  if replicates > 0
    lr = bootstrapped(fit, {tests.lr}, @(y) lr_statistic(y, fit, general), replicates, seed, show);
    tests.lr = lr{1};
  end
else
  tests = struct();
  if own_margins(fit)
    tests.spillover_lm = result('LM, no volatility spillovers', NaN, NaN, ['not computed: spillovers are tested over ', ...
                                'the GARCH variances (a fit without Margins or a copula)']);
  elseif ~fit.spillover
    tests.spillover_lm = lm_spillover(fit);
    if replicates > 0 && isfinite(tests.spillover_lm.statistic)
      op = bootstrapped(fit, {tests.spillover_lm}, @(y) lm_statistic(y, fit), replicates, seed, show);
      tests.spillover_lm = op{1};
    end
    tests.spillover_lm_robust = robust_spillover(fit, resamples, seed, show);
  end
  if strcmp(fit.correlation, 'constant')
    tests.constant_correlation = lagged_products_test(fit, lags);
  end
end
if nargout > 0
  t = tests;
  return
end
names = fieldnames(tests);
fprintf('%-52s %12s %5s %10s\n', 'test', 'statistic', 'df', 'p-value');
for k = 1:numel(names)
  s = tests.(names{k});
  fprintf('%-52s %12.4f %5d %10.4g\n', s.name, s.statistic, s.df, s.pvalue);
  if ~isempty(s.note)
    fprintf('  (%s)\n', s.note);
  end
end
end

function s = result(name, statistic, df, note)
if nargin < 4
  note = '';
end
s = struct('name', name, 'statistic', statistic, 'df', df, 'pvalue', gammainc(statistic / 2, df / 2, 'upper'), 'note', note);
end

% The spillover model's score at the diagonal estimates, against its
% outer product (at the diagonal model's joint maximum only: elsewhere the
% scores of the other parameters are not 0, and the statistic's law is
% another).
function lm = lm_spillover(fit)
K = fit.K;
name = 'LM, no volatility spillovers (Nakatani-Terasvirta)';
df = 2 * fit.P * K * (K - 1);
if strcmp(fit.method, 'twostep')
  lm = result(name, NaN, df, ['not computed: this form needs the diagonal model''s joint maximum ', ...
                              '(mvolfit(..., ''Method'', ''joint'')); the robust form does not']);
  return
end
Lg = mv_layout(K, fit.P, true, fit.correlation, fit.dcc, fit.dist, fit.layout.mean, asymmetric_news(fit));
Lg.setup(11:12) = fit.layout.setup(11:12);
theta = zeros(Lg.n, 1);
L = fit.layout;
p = fit.params;
if strcmp(fit.correlation, 'constant')
  p(L.corr) = mv_corr('c', fit.R);
end
theta(Lg.mu) = p(L.mu);
theta(Lg.omega) = p(L.omega);
theta([Lg.corr, Lg.shape]) = p([L.corr, L.shape]);
for lag = 1:fit.P
  for j = 1:Lg.per
    at = (lag - 1) * Lg.per + j;
    if Lg.cell(j, 1) == Lg.cell(j, 2)
      theta(Lg.A(at)) = fit.A(Lg.cell(j, 1), Lg.cell(j, 1), lag);
      theta(Lg.B(at)) = fit.B(Lg.cell(j, 1), Lg.cell(j, 1), lag);
    end
  end
end
setup = Lg.setup;
setup(8:10) = [1, 0, 1];
[~, ~, ~, S] = mvolengine(fit.e, setup, theta, [], fit.presample);
% The outer product of the scores as the information (the score test's
% BHHH form; the Hessian of the general model is not the information
% here, where that model is not at its maximum).
g = sum(S, 1)';
lm = result(name, g' / (S' * S) * g, df, ...
            'chi-square p-value, whose size is off at these samples (help mvoltest): ''Bootstrap'', 99 gives one that holds it');
end

% The robust form: each series' u(t)^2 - 1 against the derivatives of its
% log-variance in the spillovers, the statistic on the fit's series; its
% p-value by resampling (B replicates, none: chi-square).
function s = robust_spillover(fit, B, seed, show)
K = fit.K;
df = 2 * fit.P * K * (K - 1);
name = 'LM robust, no volatility spillovers';
if K > 10
  s = result(name, NaN, df, sprintf(['not computed for more than 10 series (%d restrictions, too many for its law on ', ...
                                     '%d observations): test the series in groups of up to 10'], df, fit.nobs));
  return
end
[alpha, beta] = deal(zeros(K, fit.P));
for lag = 1:fit.P
  alpha(:, lag) = diag(fit.A(:, :, lag));
  beta(:, lag) = diag(fit.B(:, :, lag));
end
back = fit.presample(:)';
stat = spillover_statistic(fit.u, fit.h, alpha, beta, ~isempty(fit.mu), back);
s = result(name, stat, df);
if B == 0
  s.note = 'chi-square p-value, which rejects up to 9% of correct models at 5% (help mvoltest)';
  return
end
[margins, note] = mv_margins(fit);
if isempty(margins)
  s.note = strrep(note, 'no series diagnostics', 'chi-square p-value');
  return
end
stats = resampled_statistics(fit, margins, B, seed, show);
kept = isfinite(stats);
s = replicated(s, stats(kept), B, 'resampling the residuals');
end

% The statistic of B replicates of the fit's series under no spillovers:
% the rows of its standardised residuals u resampled together (what the
% series share on a day kept), each series built from them by its own
% model at the fit's estimates (from its unconditional variance, 200 steps
% dropped), each replicate's series refitted one at a time by VOLFIT (the
% form needs consistent estimates of the diagonal model, which the
% univariate fits with normal errors are); NaN where a refit fails.
function stats = resampled_statistics(fit, margins, B, seed, show)
burn = 200;
[T, K] = size(fit.u);
pick = normal_draws(burn + T, B, seed);
pick = min(max(ceil(T * 0.5 * erfc(-pick / sqrt(2))), 1), T);
y = zeros(T, B, K);
for i = 1:K
  shocks = reshape(fit.u(pick, i), burn + T, B);
  sim = volsimulate(margins(i), T, B, 'Shocks', shocks, 'Start', 'unconditional', 'Burn', burn);
  y(:, :, i) = sim.y;
end
% Each series refitted as its first step was (with what it held).
options = cell(1, K);
for i = 1:K
  o = split_options(fit.first(i).options, {'dist', 'scores', 'start', 'optimise'});
  options{i} = [o, {'Dist', 'normal', 'Progress', false}];
end
stats = NaN(B, 1);
p = progress('mvoltest: resampling', B, show);
[alpha, beta] = deal(zeros(K, fit.P));
for b = 1:B
  ok = true;
  for i = 1:K
    f = volfit(y(:, b, i), 'garch', options{i}{:});
    ok = ok && f.converged;
    rows = isfinite(f.z);  % all but an ARMA mean's first AR days, the same for every series
    u(:, i) = f.z(rows);
    h(:, i) = f.h(rows);
    alpha(i, :) = f.params(strncmp(f.names, 'alpha', 5));
    beta(i, :) = f.params(strncmp(f.names, 'beta', 4));
  end
  if ok
    stats(b) = spillover_statistic(u, h, alpha, beta, any(strcmp(f.names, 'mu')), []);
  end
  p = progress(p, b);
end
end

% The robust LM statistic of no spillovers from each series' standardised
% residuals u and variances h (T x K) of a diagonal GARCH(P, P) model with
% coefficients alpha and beta (K x P), with a constant mean or not, and the
% presample's value (empty: each series' mean squared residual, its
% derivative in mu taken).  Each series' u(t)^2 - 1 against the
% derivatives of its log-variance in the spillovers (the other series'
% lagged squared residuals and variances through its own beta's
% recursion), less their projection on a constant and the gradient of its
% log-variance in its own parameters (which takes up what their estimates
% do to u), stacked over the series: their sum g against its covariance
% under the null, g' V^-1 g, with V's blocks mean((u_i^2 - 1)(u_j^2 - 1))
% times the regressors' cross products.  Under no spillovers
% E[u(t)^2 - 1 | past] = 0 whatever the correlation and the distribution.
function stat = spillover_statistic(u, h, alpha, beta, with_mu, back)
[T, K] = size(u);
P = size(beta, 2);
e = u .* sqrt(h);
e2 = e .^ 2;
given = ~isempty(back);
if ~given
  back = mean(e2, 1);
end
per = 2 * P * (K - 1);
v = u .^ 2 - 1;
Rs = cell(1, K);
g = zeros(K * per, 1);
for i = 1:K
  others = [1:i - 1, i + 1:K];
  recursion = [1, -beta(i, :)];
  X = zeros(T, per);
  W = zeros(T, 1 + 2 * P + double(with_mu));
  W(:, 1) = 1;
  for l = 1:P
    pre = repmat(back(others), l, 1);
    X(:, (l - 1) * 2 * (K - 1) + (1:2 * (K - 1))) = [[pre; e2(1:T - l, others)], [pre; h(1:T - l, others)]];
    W(:, 1 + l) = [repmat(back(i), l, 1); e2(1:T - l, i)];
    W(:, 1 + P + l) = [repmat(back(i), l, 1); h(1:T - l, i)];
  end
  X = filter(1, recursion, X);
  W = filter(1, recursion, W);
  if with_mu
    % mu moves the squared residuals (-2 e) and, where the presample is
    % the mean square, every value before the sample (-2 mean(e)).
    pre = -2 * mean(e(:, i)) * ~given;
    de2 = [repmat(pre, P, 1); -2 * e(:, i)];
    x = zeros(T, 1);
    for l = 1:P
      x = x + alpha(i, l) * de2(P + 1 - l:P + T - l);
    end
    W(:, end) = filter(1, recursion, x, pre * flipud(cumsum(flipud(beta(i, :)'))));
  end
  % An orthonormal basis of the constant and the gradient (a coefficient
  % estimated at 0 leaves mu's column 0).
  [W, S] = svd([ones(T, 1), W ./ repmat(h(:, i), 1, size(W, 2))], 0);
  W = W(:, diag(S) > T * eps(S(1)));
  Rs{i} = X ./ repmat(h(:, i), 1, per);
  Rs{i} = Rs{i} - W * (W' * Rs{i});
  g((i - 1) * per + (1:per)) = Rs{i}' * v(:, i);
end
C = v' * v / T;
V = zeros(K * per);
for i = 1:K
  for j = 1:K
    V((i - 1) * per + (1:per), (j - 1) * per + (1:per)) = C(i, j) * (Rs{i}' * Rs{j});
  end
end
stat = g' / V * g;
end

% The LR statistic of series y fitted as the two fits were (NaN where
% either fit does not converge).
function s = lr_statistic(y, restricted, general)
options = mv_refit_options(restricted, false);
r = mvolfit(y, options{:});
options = mv_refit_options(general, false);
g = mvolfit(y, options{:});
s = NaN;
if r.converged && g.converged
  s = max(0, 2 * (g.loglik - r.loglik));
end
end

% The outer product's LM statistic of series y fitted as the fit was.
function s = lm_statistic(y, fit)
options = mv_refit_options(fit, false);
again = mvolfit(y, options{:});
s = NaN;
if again.converged
  s = getfield(lm_spillover(again), 'statistic');
end
end

% Tests' p-values by the parametric bootstrap: B series of the fit's
% length simulated from the fit (the model under the null; 500 steps on
% from its last day, then the series), statistic(y) of each (a value per
% test, NaN where its fits fail), and per test the share of the
% replicates at or above the data's statistic, (1 + count) / (B + 1).  The
% chi-square p-values stay as pvalue_asymptotic; the note counts the
% replicates used.
function tests = bootstrapped(fit, tests, statistic, B, seed, show)
burn = 500;
stats = NaN(B, numel(tests));
p = progress('mvoltest: bootstrap', B, show);
for b = 1:B
  sim = volsimulate(fit, burn + fit.nobs, 1, 'Seed', mod(seed * 7919 + b, 2^32));
  try
    stats(b, :) = statistic(sim.y(burn + 1:end, :));
  catch
  end
  p = progress(p, b);
end
kept = all(isfinite(stats), 2);
for k = 1:numel(tests)
  tests{k} = replicated(tests{k}, stats(kept, k), B, 'the parametric bootstrap');
end
end

% A test's p-value from the statistics of the replicates used (of B; the
% others' fits failed), (1 + those at or above its own) / (used + 1); the
% chi-square one stays as pvalue_asymptotic, and the note says how.
function t = replicated(t, stats, B, how)
used = numel(stats);
t.pvalue_asymptotic = t.pvalue;
t.pvalue = NaN;
if used > 0
  t.pvalue = (1 + sum(stats >= t.statistic)) / (used + 1);
end
t.note = sprintf('p-value by %s, %d replicates', how, used);
if used < B
  t.note = sprintf('%s (%d left out: their fits failed)', t.note, B - used);
end
end

% Constant correlation: the residuals whitened by the constant
% correlation's inverse square root; their cross products regressed on a
% constant and their own lags, all pairs stacked; the Wald statistic that
% the lags' coefficients are 0, chi-squared with lags degrees of freedom
% (the constant, the products' mean, is 0 by the correlation's own
% estimate, and testing it too made the test reject a correct model about
% 1% of the time at 5%).
function s = lagged_products_test(fit, lags)
[Q, D] = eig(fit.R);
W = fit.u * (Q * diag(1 ./ sqrt(diag(D))) * Q');
W = normal_scores(W, fit);
K = fit.K;
[j, i] = meshgrid(1:K, 1:K);
pairs = find(i < j);
Yc = W(:, i(pairs)) .* W(:, j(pairs));
T = size(Yc, 1);
y = reshape(Yc(lags + 1:end, :), [], 1);
X = ones(numel(y), lags + 1);
for l = 1:lags
  X(:, l + 1) = reshape(Yc(lags + 1 - l:end - l, :), [], 1);
end
delta = X \ y;
res = y - X * delta;
sigma2 = res' * res / (numel(y) - lags - 1);
V = sigma2 * inv(X' * X);
b = delta(2:end);
stat = b' * (V(2:end, 2:end) \ b);
s = result(sprintf('constant correlation (regression on lagged cross products, %d lags)', lags), stat, lags);
end

function s = lr_test(restricted, general)
if ~isstruct(general) || ~isfield(general, 'layout')
  error('vol:mvoltest:fit', 'mvoltest: the second argument must be a fit of mvolfit.');
end
% What the general model adds: spillovers, the correlation's dynamics
% (a and b; the constant model's correlations are the target's), t errors.
K = general.K;
more = [general.spillover > restricted.spillover, ...
        strcmp(general.correlation, 'dynamic') && strcmp(restricted.correlation, 'constant'), ...
        strcmp(general.dist, 't') && strcmp(restricted.dist, 'normal')];
less = [general.spillover < restricted.spillover, ...
        strcmp(general.correlation, 'constant') && strcmp(restricted.correlation, 'dynamic'), ...
        strcmp(general.dist, 'normal') && strcmp(restricted.dist, 't')];
df = more * [2 * general.P * K * (K - 1); sum(general.dcc); 1];
if df <= 0 || any(less) || K ~= restricted.K || general.P ~= restricted.P || general.nobs ~= restricted.nobs || ...
   ~isequal(general.y, restricted.y)
  error('vol:mvoltest:fit', 'mvoltest: the second fit must be the more general model of the same data.');
end
stat = max(0, 2 * (general.loglik - restricted.loglik));
s = result('LR, restricted against general model', stat, df);
end

% The likelihood ratio of constant against DCC(1,1) correlation, both
% joint fits: against the dynamic model at a = b = 0 (refitted with them
% held: its correlation the target, which the constant model's estimate
% is not, so that the models nest exactly).  Under the null a sits on its
% bound and b is not identified: the statistic is the supremum over b of
% each b's ratio, about max(0, S(b) / sd(b))^2 with S(b) the sum of a's
% scores at a = 0 (for b on a grid to 0.999).  Its law is drawn (10,000
% times) as that of sup max(0, Z(b) + m(b))^2: Z a unit normal process
% with the correlation over b of a's efficient scores (each day's less
% its projection on the other parameters' scores), m(b) = E S(b) / sd(b)
% the sum's mean in a sample of this length.  That mean is not 0: each
% day's score is the day's A(t) = dl(t)/dQ(t) against the lagged news
% u u' - Rbar, and the target Rbar holds every day's news, the day's own
% too (at b = 0.999, about -1.7 standard deviations at T = 2,000).  It is
% taken as the mean over every order of the days, which the null's
% independent days leave alike.
function s = dcc_lr(restricted, general, seed)
s = lr_test(restricted, general);
options = mv_refit_options(general, true);
nested = mvolfit(general.y, options{:}, 'Fix', {'a1', 0, 'b1', 0}, 'Names', general.series);
if ~nested.converged
  s.note = 'chi-square p-value: the dynamic model at a = b = 0 did not converge';
  return
end
given = s.statistic;
s.statistic = max(0, 2 * (general.loglik - nested.loglik));
L = general.layout;
[a, b] = deal(L.corr(1), L.corr(2));
grid = [0, 1 - 10 .^ -(0.1:0.1:3)];
setup = L.setup;
setup(8:10) = [1, 0, 0];
T = size(general.e, 1);
score = zeros(T, numel(grid));
for i = 1:numel(grid)
  theta = nested.params;
  theta(b) = grid(i);
  [~, ~, ~, S] = mv_engine(general.e, setup, theta, ones(L.n, 1), general.presample, []);
  score(:, i) = S(:, a);
end
X = S(:, setdiff(1:L.n, [a, b]));
X = X(:, all(isfinite(X), 1));
r = score - X * (X \ score);
C = r' * r;
sd = sqrt(diag(C))';
C = C ./ (sd' * sd);
% The sum's mean over the orders of the days: each pair of days (t, t - 1 - k)
% weighs b^k, every pair of distinct days alike, sum over t of (1 - b^(t-1)) / (1 - b) pairs.
pairs = T - 1;
for i = 2:numel(grid)
  pairs(i) = sum(1 - grid(i) .^ (1:T - 1)) / (1 - grid(i));
end
s.b = grid;
s.drift = 0.5 * news_pairs(nested) * pairs;
[V, D] = eig((C + C') / 2);
Z = normal_draws(10000, numel(grid), seed) * (V * diag(sqrt(max(diag(D), 0))))';
sup = max(max(Z + repmat(s.drift ./ sd, size(Z, 1), 1), 0) .^ 2, [], 2);
s.pvalue_asymptotic = gammainc(s.statistic / 2, s.df / 2, 'upper');
s.pvalue = (1 + sum(sup >= s.statistic)) / (numel(sup) + 1);
s.note = sprintf(['against the dynamic model at a = b = 0 (the constant fit given is not nested in it exactly: ', ...
                  'against it the statistic is %.4g); p-value from the supremum over b of a''s score process ', ...
                  '(b is not identified where a = 0) with its mean in a sample of this length, 10,000 draws'], given);
end

% The mean over distinct days i ~= j of <A(i), D(j)>, at the dynamic
% model's a = 0: A(t) = W(t) - diag((W(t) .* R) 1) with W(t) = w(t)
% R^-1 u u' R^-1 - R^-1 (w = 1 for normal errors, (nu + K) / (nu - 2 + q)
% for t errors, q = u' R^-1 u), the score's weight on Q(t) once its unit
% diagonal is kept; D(t) = u u' - R, the news less the target R.
function c = news_pairs(fit)
u = fit.u;
R = fit.R;
[T, K] = size(u);
Ri = inv(R);
z = u * Ri;
w = ones(T, 1);
if strcmp(fit.dist, 't')
  w = (fit.nu + K) ./ (fit.nu - 2 + sum(z .* u, 2));
end
[A, D] = deal(zeros(T, K * K));
for j = 1:K
  A(:, (j - 1) * K + (1:K)) = repmat(w .* z(:, j), 1, K) .* z - repmat(Ri(:, j)', T, 1);
  D(:, (j - 1) * K + (1:K)) = repmat(u(:, j), 1, K) .* u - repmat(R(:, j)', T, 1);
end
for i = 1:K
  at = (i - 1) * K + i;
  A(:, at) = A(:, at) - A(:, (0:K - 1) * K + i) * R(:, i);
end
c = (sum(A, 1) * sum(D, 1)' - sum(sum(A .* D))) / (T * (T - 1));
end

% Fits whose LR the score process's law takes: joint fits over the GARCH
% variances, a symmetric DCC(1,1) against constant correlation, nothing
% else between them.
function yes = nested_dcc(restricted, general)
joint = @(f) strcmp(f.method, 'joint') && ~own_margins(f);
yes = joint(restricted) && joint(general) && isequal(general.dcc, [1 1]) && ~asymmetric_news(general) && ...
      general.spillover == restricted.spillover && strcmp(general.dist, restricted.dist) && ...
      (~isfield(general, 'fixed') || isempty(general.fixed));
end
