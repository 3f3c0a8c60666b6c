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
%     spillover_lm_robust  its form robust to non-normal errors
%                          (Wooldridge's: the spillovers' scores less
%                          their projection on the other parameters'
%                          through the Hessian)
%   On a fit with constant correlation:
%     constant_correlation the regression test of constant against
%                          dynamic correlation: the standardised
%                          residuals, decorrelated by R^(-1/2) (with t
%                          errors their normal scores), their
%                          cross products regressed on a constant and s
%                          lags of themselves ('Lags', default 5); the
%                          Wald statistic of the s lags' coefficients,
%                          chi-square with s degrees of freedom (it
%                          needs no dynamic fit: the test to read where
%                          the likelihood ratio below cannot nest them;
%                          at 5% it rejects 3.2-4.4% of constant
%                          correlations and 91-100% of DCC ones,
%                          bench/mvoltest_size.md)
%   On two nested fits (the second with spillovers, or dynamic
%   correlation, the first without):
%     lr                   2 (loglik(general) - loglik(restricted)),
%                          chi-square with the difference in parameters as
%                          degrees of freedom (under the null the
%                          spillovers and a, b sit on their bound 0, so
%                          the test is conservative there; the dynamic
%                          model's target is the uncentred correlation of
%                          its own standardised residuals, which the
%                          constant model does not nest exactly, and its
%                          statistic is 0 in about half of the samples
%                          under the null: 'Bootstrap', B gives the
%                          p-value by the parametric bootstrap from the
%                          restricted fit, both models fitted as given to
%                          each replicate; at 5%, on series of constant
%                          correlation, the chi-square law rejects 1.0-1.4%
%                          and the bootstrap of 49 replicates 3.0%)
%
%   The LM tests' chi-square p-values are not of the right size: at 5%,
%   on 500 series of 2,000 without spillovers (constant correlation,
%   K = 3), the form on the scores' outer product rejects 11.6% with
%   normal errors, 3.6% with t(6) errors fitted as t and 26.6% fitted as
%   normal; the robust form 2.8%, 0.8% and 4.8% (bench/mvoltest_size.md).
%   'Bootstrap', B gives both p-values by the parametric bootstrap: B
%   series simulated from the fit, each fitted as the fit was (B joint fits:
%   about 0.3 s each for K = 3 and T = 2,000), p = (1 + the replicates'
%   statistics at or above the data's) / (B + 1); the chi-square ones
%   stay as pvalue_asymptotic.  'Seed' (default 1) sets the simulations,
%   'Progress', false silences the progress lines.  With 49 replicates
%   the robust form rejects 5.5% of the sets above with normal errors and
%   7.5% with t(6) errors fitted as normal (the bootstrap draws from the
%   fitted distribution: fit the one the data have); the other form 3.5%
%   and 17%.
%
%   Each test is a struct with name, statistic, df, pvalue and note;
%   without an output they are printed.  The LM tests want the diagonal
%   model's maximum (a 'joint' fit, the default for K <= 10): at a
%   two-step fit they are not computed (NaN, and a note that says so).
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
    tests.lr.note = 'chi-square p-value, conservative here (the dynamic model does not nest the constant one exactly): ''Bootstrap'', 99 gives one that holds its size';
  end
  if replicates > 0
    lr = bootstrapped(fit, {tests.lr}, @(y) lr_statistic(y, fit, general), replicates, seed, show);
    tests.lr = lr{1};
  end
else
  tests = struct();
  if ~fit.spillover && strcmp(fit.method, 'twostep')
    % The score test's statistic is a quadratic form of the scores at the
    % diagonal model's maximum; at the two-step estimates the scores of
    % the diagonal parameters are not 0, and its law is another.
    note = 'not computed: the LM test needs the diagonal model''s joint maximum (mvolfit(..., ''Method'', ''joint''))';
    df = 2 * fit.P * fit.K * (fit.K - 1);
    tests.spillover_lm = result('LM, no volatility spillovers', NaN, df, note);
    tests.spillover_lm_robust = result('LM robust, no volatility spillovers', NaN, df, note);
  elseif ~fit.spillover
    [tests.spillover_lm, tests.spillover_lm_robust] = lm_spillover(fit);
    if replicates == 0
      note = 'chi-square p-value, whose size is off at these samples (help mvoltest): ''Bootstrap'', 99 gives one that holds it';
      tests.spillover_lm.note = note;
      tests.spillover_lm_robust.note = note;
    end
    if replicates > 0
      both = bootstrapped(fit, {tests.spillover_lm, tests.spillover_lm_robust}, @(y) lm_statistics(y, fit), ...
                          replicates, seed, show);
      [tests.spillover_lm, tests.spillover_lm_robust] = both{:};
    end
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

% The spillover model's score and Hessian at the diagonal estimates.
function [lm, robust] = lm_spillover(fit)
K = fit.K;
Lg = mv_layout(K, fit.P, true, fit.correlation, fit.dcc, fit.dist, fit.layout.mean);
theta = zeros(Lg.n, 1);
L = fit.layout;
p = fit.params;
if strcmp(fit.correlation, 'constant')
  p(L.corr) = mv_corr('c', fit.R);
end
theta(Lg.mu) = p(L.mu);
theta(Lg.omega) = p(L.omega);
theta([Lg.corr, Lg.shape]) = p([L.corr, L.shape]);
restricted = false(Lg.n, 1);
for lag = 1:fit.P
  for j = 1:Lg.per
    at = (lag - 1) * Lg.per + j;
    if Lg.cell(j, 1) == Lg.cell(j, 2)
      theta(Lg.A(at)) = fit.A(Lg.cell(j, 1), Lg.cell(j, 1), lag);
      theta(Lg.B(at)) = fit.B(Lg.cell(j, 1), Lg.cell(j, 1), lag);
    else
      restricted([Lg.A(at), Lg.B(at)]) = true;
    end
  end
end
setup = Lg.setup;
setup(8:10) = [1, 0, 1];
[~, ~, G, S] = mvolengine(fit.e, setup, theta, [], fit.presample);
df = nnz(restricted);
% The outer product of the scores as the information (the score test's
% BHHH form; the Hessian of the general model is not the information
% here, where that model is not at its maximum).
g = sum(S, 1)';
stat = g' / (S' * S) * g;
lm = result('LM, no volatility spillovers (Nakatani-Terasvirta)', stat, df);
% Robust (Wooldridge): the restricted parameters' scores less their
% projection on the others' through the Hessian, and their own outer
% product.
r = restricted;
P = G(r, ~r) / G(~r, ~r);
Sr = S(:, r) - S(:, ~r) * P';
gr = sum(Sr, 1)';
stat = gr' / (Sr' * Sr) * gr;
robust = result('LM robust, no volatility spillovers', stat, df);
end

% mvolfit's options that fit a model as the fit's was fitted.
function options = refit_options(fit)
options = {'P', fit.P, 'Correlation', fit.correlation, 'Dist', fit.dist, 'Mean', fit.mean, 'Spillover', fit.spillover, ...
           'Method', fit.method, 'SE', false, 'Progress', false};
if strcmp(fit.correlation, 'dynamic')
  options = [options, {'DCC', fit.dcc}];
end
if strcmp(fit.mean, 'arma')
  options = [options, {'AR', fit.AR, 'MA', fit.MA}];
end
end

% The LR statistic of series y fitted as the two fits were (NaN where
% either fit does not converge).
function s = lr_statistic(y, restricted, general)
options = refit_options(restricted);
r = mvolfit(y, options{:});
options = refit_options(general);
g = mvolfit(y, options{:});
s = NaN;
if r.converged && g.converged
  s = max(0, 2 * (g.loglik - r.loglik));
end
end

% The two LM statistics of series y fitted as the fit was.
function s = lm_statistics(y, fit)
options = refit_options(fit);
again = mvolfit(y, options{:});
s = [NaN, NaN];
if again.converged
  [a, r] = lm_spillover(again);
  s = [a.statistic, r.statistic];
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
used = nnz(kept);
note = sprintf('p-value by the parametric bootstrap, %d replicates', used);
if used < B
  note = sprintf('%s (%d left out: their fits failed)', note, B - used);
end
for k = 1:numel(tests)
  tests{k}.pvalue_asymptotic = tests{k}.pvalue;
  tests{k}.pvalue = NaN;
  if used > 0
    tests{k}.pvalue = (1 + sum(stats(kept, k) >= tests{k}.statistic)) / (used + 1);
  end
  tests{k}.note = note;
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
