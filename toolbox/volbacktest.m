function bt = volbacktest(y, VaR, alpha, varargin)
% VOLBACKTEST  Backtest Value-at-Risk (and expected shortfall) forecasts.
%
%   bt = volbacktest(y, VaR, alpha)
%   bt = volbacktest(y, VaR, alpha, 'ES', ES, 'Volatility', sd)
%
%   y are the returns that happened and VaR their forecast alpha-quantiles
%   (a loss is a negative number, as VOLFORECAST and VOLROLL give them;
%   'Loss', true takes VaR and ES as positive losses): a violation is a
%   day with y < VaR.  alpha is the tail probability (0.01 for a 99% VaR,
%   below 0.5); a VaR above more than half of the returns is refused as a
%   sign given the other way, and ES must lie at or below VaR.  VaR may be T x L with alpha 1 x L:
%   the result is then one struct per level.  Every likelihood is taken in
%   logarithms (0 log 0 = 0), so that the tests hold for any length and
%   any count of violations, none and all included.
%
%   The tests (statistic, p-value; large statistics reject):
%     pof       Kupiec's proportion of failures: LR against chi-square(1)
%     ind       Christoffersen's independence of violations (first-order
%               Markov against independence): LR against chi-square(1);
%               with no violation, or violations only, the two models
%               coincide and LR = 0
%     cc        Christoffersen's conditional coverage, pof + ind, against
%               chi-square(2)
%     tuff      Kupiec's time until first failure: LR against
%               chi-square(1); NaN with no violation (no time to measure)
%     duration  Christoffersen and Pelletier's duration test: the
%               durations between violations (the first and last censored
%               where the sample does not start or end with one) as
%               Weibull (its shape searched from 0.05 to 20) against
%               exponential, LR against chi-square(1);
%               NaN with fewer than two violations
%     dq        the dynamic quantile test: the hit sequence less alpha
%               regressed on a constant, its own 'Lags' lags (default
%               4), the VaR and any 'Regressors' (a matrix with a row per
%               return), the fit's sum of squares over alpha (1 - alpha)
%               against chi-square with as many degrees of freedom as
%               independent regressors (a rank-deficient regression, as
%               with no violation or a constant VaR, by its projection);
%               NaN where the rows after the lags do not outnumber the
%               regressors
%     multinomial  with two or more levels: the multinomial test of them
%               together, each day's count of levels breached against its
%               law (LR against chi-square with a degree of freedom a
%               level; the same in every level's result)
%     traffic   the Basel traffic light: zone ('green' below a cumulative
%               binomial probability of 95%, 'yellow' below 99.99%, else
%               'red'), that probability, and the type I error of
%               rejecting a correct model at this count, P(X >= x), and
%               the capital multiplier 3 + plus with its plus factor (the
%               table for 250 days at 1%; other samples by their count's
%               cumulative probability)
%     es        with 'ES': McNeil and Frey's test of the exceedance
%               residuals (y - ES) / sd on violation days (sd from
%               'Volatility', else 1), mean 0 against below 0: t statistic
%               and one-sided p-value from Student's t; NaN with fewer
%               than two violations
%
%   With 'Volatility' and 'Distribution', {dist, shape} (the standardised
%   law of the returns, as VOLDIST names it, shape a row for every day or
%   a row per day; the day's mean is where its law puts VaR; {dist, shape,
%   q} also gives the laws' quantiles at the levels, a row a day, as
%   VOLDIST computes them, which are then not computed again), the tests of
%   the forecast distributions, each with
%   a p-value from 'MonteCarlo' samples of returns drawn from those laws
%   (NaN without them; NaN statistics with no violation):
%     z1, z2    with 'ES': Acerbi and Szekely's expected shortfall tests,
%               Z1 the mean of y / ES over the violation days less 1, Z2
%               the sum of y 1(y < VaR) / (T alpha ES) less 1
%     z3        their third: each day's law applied to the ranks of all
%               the days, the mean over the days of the sample's tail mean
%               (of its floor(T alpha) lowest returns) over that mean's
%               expectation, less 1; NaN where T alpha < 1, and where
%               the shape differs by day
%               (Z1, Z2 and Z3 near 0 where the forecasts are right and
%               above it where the losses beyond VaR exceed what they say)
%     de        Du and Escanciano's unconditional test: the cumulative
%               violations H = (alpha - u) 1(u < alpha) / alpha of the
%               probability integral transforms u, their mean less alpha/2
%               over its standard error sqrt(alpha (1/3 - alpha/4) / T),
%               two-sided (asymptotic p-value from the normal)
%     de_cond   their conditional test: T times the sum of the first
%               'Lags' squared autocorrelations of H about alpha / 2
%               (asymptotic p-value from chi-square('Lags'))
%   and the ES test's p-value comes from the same samples (its statistic
%   unchanged), of the right size where violations are few.
%
%   The chi-square laws of pof, ind, cc, tuff, duration and dq hold only for
%   long samples (at 250 days and 1% the duration test rejects a correct
%   model one time in five at 5%): their pvalue is a Monte Carlo p-value,
%   exact at any sample size, from 'MonteCarlo' R hit sequences drawn
%   under the null (default 999; ties broken at random; 'Seed', default
%   0), and pvalue_asymptotic the chi-square one ('MonteCarlo', 0: that
%   alone).  Without the forecast laws the ES test's pvalue comes from R
%   bootstrap samples of its exceedance residuals centred at 0 (its
%   Student t one as pvalue_asymptotic); with fewer than about 20
%   violations it is then conservative under either law (at 5%, 0.8-2.8%
%   of correct models rejected by the bootstrap, 1.1-2.5% by Student's t;
%   4.3% and 3.7% at 50 violations), which the laws' p-value is not.
%   Sizes: bench/backtest_size.md and bench/es_size.md.
%
%   Losses (bt.loss, means over the days; lower is better, for comparing
%   models on the same returns):
%     quantile  the quantile (tick) loss (alpha - 1(y < VaR)) (y - VaR)
%     fz0       with 'ES': the joint loss of VaR and ES that their true
%               values minimise, -1(y < VaR) (VaR - y) / (alpha ES)
%               + VaR / ES + log(-ES) - 1 (NaN where an ES is not below 0)
%     qlike     with 'Volatility': the variance forecasts h = sd^2 against
%               the proxy s (squared returns, or 'Proxy', a realised
%               measure): s / h - log(s / h) - 1 (days with s = 0 left out)
%     mse       with 'Volatility': (s - h)^2
%   and with 'Volatility' the Mincer-Zarnowitz regression of the proxy on
%   the variance forecasts, s = a + b h + u (bt.mz: a, b and their
%   standard errors, by least squares on s / h = a / h + b, whose errors
%   are the same for every day under the null; the Wald test of a = 0 and
%   b = 1 with the ratio's variance about 1: unbiased forecasts keep it),
%   its p-value from 'MonteCarlo' replicates of the ratios s / h under the
%   null (the forecast laws' squared draws with 'Distribution' and the
%   squared returns as the proxy, else the ratios resampled), chi-square(2)
%   as pvalue_asymptotic.  The ordinary regression of s on h, whose errors
%   grow with h, would reject correct forecasts 12-32% of the time at 5%
%   by its Wald test with Newey-West standard errors (bench/backtest_size.md).
%
%   The result also holds n, violations, expected (n alpha), rate, alpha, hits (the
%   violation days), and what was tested: y, VaR and ES (as return
%   quantiles, a loss negative; [] without ES).  Print it with
%   VOLSUMMARY; VOLPLOT draws the returns, VaR, ES, the violations and the
%   tests.
%
%   Example
%     y = dlmread('dem-gbp-returns.csv', ',', 1, 0);
%     r = volroll(y, 'garch', 'Window', 1000, 'RefitEvery', 50, 'Dist', 't');
%     bt = volbacktest(r.y, r.VaR(:, 1), 0.01)
%
%   See also VOLROLL, VOLFORECAST, VOLSUMMARY.

if nargin < 3
  error('vol:volbacktest:usage', 'volbacktest: call volbacktest(y, VaR, alpha, ...).');
end
if ~isnumeric(y) || ~isreal(y) || ~isvector(y) || any(~isfinite(y))
  error('vol:volbacktest:data', 'volbacktest: y must be a vector of finite returns.');
end
y = double(y(:));
T = numel(y);
if ~isnumeric(VaR) || ~isreal(VaR) || size(VaR, 1) ~= T || any(~isfinite(VaR(:)))
  if isvector(VaR) && numel(VaR) == T && all(isfinite(VaR(:)))
    VaR = VaR(:);
  else
    error('vol:volbacktest:data', 'volbacktest: VaR must hold %d finite values per level (a row per return).', T);
  end
end
VaR = double(VaR);
L = size(VaR, 2);
if ~isnumeric(alpha) || numel(alpha) ~= L || any(~(alpha(:) > 0 & alpha(:) < 1))
  error('vol:volbacktest:alpha', 'volbacktest: alpha must give a level in (0, 1) for each of the %d column(s) of VaR.', L);
end
alpha = double(alpha(:)');
if any(alpha >= 0.5)
  error('vol:volbacktest:alpha', 'volbacktest: alpha is the tail probability, below 0.5 (0.01 for a 99%% VaR), not %g.', ...
        alpha(find(alpha >= 0.5, 1)));
end
ES = [];
sd = ones(T, 1);
loss = false;
replicates = 999;
seed = 0;
lags = 4;
X = zeros(T, 0);
proxy = [];
given_sd = false;
law = {};
if mod(numel(varargin), 2) ~= 0
  error('vol:volbacktest:options', 'volbacktest: options come in name-value pairs.');
end
for k = 1:2:numel(varargin)
  switch lower(varargin{k})
    case 'es'
      ES = varargin{k + 1};
      if ~isnumeric(ES) || ~isreal(ES)
        error('vol:volbacktest:options', 'volbacktest: ES must be finite and the size of VaR.');
      end
      ES = double(ES);
      if isvector(ES) && numel(ES) == T * L
        ES = reshape(ES, T, L);
      end
      if ~isequal(size(ES), [T, L]) || any(~isfinite(ES(:)))
        error('vol:volbacktest:options', 'volbacktest: ES must be finite and the size of VaR.');
      end
    case 'loss'
      loss = flag_of(varargin{k + 1}, 'Loss', 'volbacktest');
    case 'montecarlo'
      replicates = varargin{k + 1};
      if ~isnumeric(replicates) || ~isscalar(replicates) || ~(replicates >= 0 && replicates <= 1e5) || ...
         replicates ~= round(replicates)
        error('vol:volbacktest:options', 'volbacktest: MonteCarlo must be a whole number of replicates from 0 to 10^5.');
      end
      replicates = double(replicates);
    case 'seed'
      seed = varargin{k + 1};
      if ~isnumeric(seed) || ~isscalar(seed) || ~(seed >= 0 && seed < 2 ^ 53) || seed ~= round(seed)
        error('vol:volbacktest:options', 'volbacktest: Seed must be a whole number from 0 to 2^53 - 1.');
      end
      seed = double(seed);
    case 'lags'
      lags = count_of(varargin{k + 1}, 50, 'volbacktest', 'Lags must be a whole number from 0 to 50');
    case 'regressors'
      X = varargin{k + 1};
      if ~isnumeric(X) || ~isreal(X) || size(X, 1) ~= T || ndims(X) > 2 || any(~isfinite(X(:)))
        error('vol:volbacktest:options', 'volbacktest: Regressors must be a real matrix of finite values with %d rows.', T);
      end
      X = double(X);
    case 'distribution'
      law = varargin{k + 1};
      codes = volcodes();
      if ~iscell(law) || ~any(numel(law) == [2 3]) || ~ischar(law{1}) || ~any(strcmpi(law{1}, codes.dists)) || ~isnumeric(law{2})
        error('vol:volbacktest:options', ['volbacktest: Distribution must be {dist, shape} (or {dist, shape, q}), ', ...
               'a distribution of volfit with its shape parameters.']);
      end
      law = law_of(law, codes, T);
    case 'proxy'
      proxy = varargin{k + 1};
      if ~isnumeric(proxy) || ~isreal(proxy) || numel(proxy) ~= T || any(~(proxy(:) >= 0)) || any(~isfinite(proxy(:)))
        error('vol:volbacktest:options', 'volbacktest: Proxy must hold %d values at or above 0.', T);
      end
      proxy = double(proxy(:));
    case 'volatility'
      given_sd = true;
      sd = varargin{k + 1};
      if ~isnumeric(sd) || ~isreal(sd) || numel(sd) ~= T || any(~(sd(:) > 0)) || any(~isfinite(sd(:)))
        error('vol:volbacktest:options', 'volbacktest: Volatility must hold %d positive values.', T);
      end
      sd = sd(:);
    otherwise
      error('vol:volbacktest:options', 'volbacktest: unknown option ''%s''.', varargin{k});
  end
end
given_proxy = ~isempty(proxy);
if ~given_proxy
  proxy = y .^ 2;
end
if ~isempty(law) && ~given_sd
  error('vol:volbacktest:options', 'volbacktest: Distribution needs Volatility, each day''s standard deviation, to place its law.');
end
% VaR (and ES) given as positive losses: the return quantiles are their
% negatives.
if loss
  VaR = -VaR;
  ES = -ES;
end
for l = 1:L
  above = sum(y < VaR(:, l));
  if above > T / 2
    error('vol:volbacktest:data', ['volbacktest: the VaR at %g lies above %d of the %d returns: VaR is taken as the ', ...
           'return quantile (a loss a negative number); give ''Loss'', true for VaR as positive losses.'], alpha(l), above, T);
  end
  if ~isempty(ES)
    t = find(ES(:, l) > VaR(:, l) + 1e-12 * max(1, abs(VaR(:, l))), 1);
    if ~isempty(t)
      error('vol:volbacktest:options', ['volbacktest: ES must lie at or below VaR (the mean of the returns beyond it); ', ...
             'at %g it is above on row %d (ES %g, VaR %g).'], alpha(l), t, ES(t, l), VaR(t, l));
    end
  end
end
% The null's draws of the Monte Carlo tests, the same for every level (so
% that the levels' hit sequences are drawn together), and the tie-breakers
% in their last row.
Z = [];
drawn = [];
if replicates > 0
  Z = normal_draws(T + 1, replicates + 1, seed);
  drawn = law_draws(law, T, replicates, seed);
end
% The forecast laws' standardised returns: the data's at each level (the
% day's mean where its law puts that level's VaR) with the draws beside
% them, and their probability integral transforms where the tests read
% them, below the level's quantile (one pass over the laws for all).
standard = [];
if ~isempty(law)
  standard = law_values(law, alpha, y, VaR, sd, drawn);
end
% The Mincer-Zarnowitz regression's null replicates of the squared
% returns, from the forecast laws where they are given (about the mean
% the first level's VaR puts them at).
squares = [];
if ~isempty(drawn) && ~given_proxy
  squares = (VaR(:, 1) - sd .* standard.q(:, 1) + sd .* drawn) .^ 2;
end
mz = mincer_zarnowitz(y, sd, given_sd, proxy, squares, replicates, seed);
for l = 1:L
  hits = y < VaR(:, l);
  e = es_of(ES, l);
  if ~isempty(e)
    e = (y(hits) - e(hits)) ./ sd(hits);
  end
  r = tests(hits, alpha(l), e);
  regressors = [VaR(:, l), X];  % the dynamic quantile test's beside its lags
  [statistic, rank] = dq_stat(hits, alpha(l), lags, regressors);
  r.dq = outcome(statistic, NaN, '');
  if ~isnan(statistic)
    r.dq.pvalue = chi2_upper(statistic, rank);
  else
    r.dq.note = 'too few days beyond the lags for the regressors';
  end
  if replicates > 0
    r = monte_carlo(r, Z, alpha(l), @(H) dq_stat(H, alpha(l), lags, regressors));
    if isempty(law)  % else the forecast laws give its p-value
      r.es = es_bootstrap(r.es, e, replicates, seed);
    end
  end
  r.loss = losses(y, VaR(:, l), es_of(ES, l), alpha(l), sd, given_sd, proxy);
  r.mz = mz;
  r = law_tests(r, VaR(:, l), es_of(ES, l), alpha(l), sd, law, standard, l, seed, lags);
  % What was tested, for VOLPLOT: the returns, and VaR and ES as return
  % quantiles (a loss negative, whatever 'Loss' said).
  r.y = y;
  r.VaR = VaR(:, l);
  r.ES = [];
  if ~isempty(ES)
    r.ES = ES(:, l);
  end
  bt(l) = r;
end
% Several levels at once: the multinomial test, the same in each level's
% result.
joint = multinomial(y < VaR, alpha, Z);
for l = 1:L
  bt(l).multinomial = joint;
end
end

% The multinomial test of several VaR levels at once: each day's count of
% levels breached against its law under the null, where a day breaches
% the levels at or above its uniform draw, P(count = k) the gap between
% the k-th and (k+1)-th largest levels (1 - the largest for none); LR
% against chi-square with as many degrees of freedom as levels, and a
% Monte Carlo p-value from the null's draws Z (none: empty).  NaN with
% one level.
function s = multinomial(H, alpha, Z)
L = numel(alpha);
if L < 2
  s = outcome(NaN, NaN, 'one level: the proportion of failures tests it');
  return
end
n = size(H, 1);
prob = -diff([1, sort(alpha, 'descend'), 0]);  % P(count = 0), .., P(count = L)
lr = @(C) count_lr(C, n * prob');
stat = lr(sum(H, 2));
s = outcome(stat, chi2_upper(stat, L), 'joint over the levels');
if ~isempty(Z)
  C = zeros(n, size(Z, 2) - 1);
  for l = 1:L
    C = C + (Z(1:n, 1:end - 1) < -sqrt(2) * erfcinv(2 * alpha(l)));
  end
  s.pvalue_asymptotic = s.pvalue;
  s.pvalue = tied_pvalue(lr(C), stat, Z(n + 1, :));
  s.replicates = size(C, 2);
end
end

% The LR of each column of day counts C against the expected numbers E of
% days of each count 0 .. L.
function lr = count_lr(C, E)
O = zeros(numel(E), size(C, 2));
for k = 1:numel(E)
  O(k, :) = sum(C == k - 1, 1);
end
lr = 2 * sum(xlogy(O, O ./ E), 1);
end

% An exact Monte Carlo p-value with randomised ties: the replicates' S
% against the data's s, u the replicates' uniform tie-breakers and the
% data's last, p = (1 + #{S > s} + #{S = s, u >= u_data}) / (R + 1).
function p = tied_pvalue(S, s, u)
p = (1 + sum(S > s) + sum(S == s & u(1:end - 1) >= u(end))) / (numel(S) + 1);
end

function r = tests(hits, p, e)
n = numel(hits);
x = sum(hits);
r.alpha = p;
r.n = n;
r.violations = x;
r.expected = n * p;
r.rate = x / n;
r.hits = hits;
pof = kupiec_lr(n, x, p);
r.pof = outcome(pof, chi2_upper(pof, 1), '');
% Christoffersen: the transitions of the hit sequence.
ind = independence_lr(hits);
note = '';
if x == 0 || x == n
  note = 'no transitions between violations and other days: LR = 0';
end
r.ind = outcome(ind, chi2_upper(ind, 1), note);
r.cc = outcome(pof + ind, chi2_upper(pof + ind, 2), note);
% Time until first failure.
tuff = tuff_lr(hits, p);
if isnan(tuff)
  r.tuff = outcome(NaN, NaN, 'no violation: no time until the first');
else
  r.tuff = outcome(tuff, chi2_upper(tuff, 1), '');
end
r.duration = duration_test(hits);
r.traffic = traffic_light(n, x, p);
if isempty(e)
  r.es = outcome(NaN, NaN, 'no expected shortfall given');
elseif numel(e) < 2
  r.es = outcome(NaN, NaN, 'fewer than two violations: no test');
else
  t = mean(e) / (std(e) / sqrt(numel(e)));
  r.es = outcome(t, student_lower(t, numel(e) - 1), 'one-sided: ES underestimates the losses where the mean is below 0');
end
end

% Kupiec's LR of the time until the first failure in each column of hit
% sequences H: the geometric likelihood of the first violation's day v at
% p against at 1 / v (NaN where a column has none).
function lr = tuff_lr(H, p)
[any_hit, v] = max(H, [], 1);
lr = max(-2 * (log(p) + (v - 1) * log1p(-p) - (log(1 ./ v) + xlogy(v - 1, 1 - 1 ./ v))), 0);
lr(~any_hit) = NaN;
end

% Kupiec's LR: the binomial likelihood of x violations in n days at p
% against at the observed rate (no -0 from rounding); x may be a row.
function lr = kupiec_lr(n, x, p)
lr = max(-2 * (loglik(n - x, x, p) - loglik(n - x, x, x / n)), 0);
end

% Christoffersen's LR of a first-order Markov chain against independence,
% from the transitions of each column of hit sequences H.
function ind = independence_lr(H)
prev = H(1:end - 1, :);
next = H(2:end, :);
n00 = sum(~prev & ~next, 1);
n01 = sum(~prev & next, 1);
n10 = sum(prev & ~next, 1);
n11 = sum(prev & next, 1);
pi01 = n01 ./ max(n00 + n01, 1);
pi11 = n11 ./ max(n10 + n11, 1);
pi1 = (n01 + n11) ./ max(n00 + n01 + n10 + n11, 1);
ind = -2 * (loglik(n00 + n10, n01 + n11, pi1) - loglik(n00, n01, pi01) - loglik(n10, n11, pi11));
ind = max(ind, 0);
end

% Monte Carlo p-values of the proportion of failures, independence,
% conditional coverage, first failure, duration and dynamic quantile tests
% (the technique of exact Monte Carlo tests with
% randomised ties): R hit sequences drawn under the null, independent
% Bernoulli(alpha) days (normal draws of our generator below the normal
% alpha-quantile), each one's statistics computed as the data's;
%   p = (1 + #{S_r > S} + #{S_r = S, U_r >= U}) / (R + 1),
% U uniform tie-breakers, exact at any R for statistics as discrete as
% these.  The duration test's replicates count where they have two
% violations (its statistic exists).  The chi-square p-values stay as
% pvalue_asymptotic.
function r = monte_carlo(r, Z, alpha, dq)
n = size(Z, 1) - 1;
H = Z(1:n, 1:end - 1) < -sqrt(2) * erfcinv(2 * alpha);
tie = Z(n + 1, :);
x = sum(H, 1);
pof = kupiec_lr(n, x, alpha);
ind = independence_lr(H);
duration = duration_lr(H);
replicates = struct('pof', pof, 'ind', ind, 'cc', pof + ind, 'tuff', tuff_lr(H, alpha), 'duration', duration, 'dq', dq(H));
for name = fieldnames(replicates)'
  s = r.(name{1});
  s.pvalue_asymptotic = s.pvalue;
  S = replicates.(name{1});
  if isfinite(s.statistic)
    kept = [isfinite(S), true];  % the data's tie-breaker last
    S = S(kept(1:end - 1));
    s.pvalue = tied_pvalue(S, s.statistic, tie(kept));
  end
  s.replicates = numel(S);
  r.(name{1}) = s;
end
end

% The ES test's p-value by the bootstrap of its exceedance residuals e:
% R samples drawn with replacement from e less its mean (the null's mean
% 0), the t statistic of each, p = (1 + #{t_r <= t}) / (R + 1); the t
% distribution's stays as pvalue_asymptotic.
function s = es_bootstrap(s, e, R, seed)
m = numel(e);
if m < 2
  return
end
pick = min(floor(0.5 * erfc(-normal_draws(m, R, seed + 1) / sqrt(2)) * m), m - 1) + 1;
E = reshape(e(pick) - mean(e), m, R);
t = mean(E, 1) ./ (std(E, 0, 1) / sqrt(m));
t(isnan(t)) = 0;  % a resample of the centred residuals' own 0 repeated
s.pvalue_asymptotic = s.pvalue;
s.pvalue = (1 + sum(t <= s.statistic)) / (R + 1);
s.replicates = R;
end

% The dynamic quantile statistic of each column of hit sequences H at
% level p: the hits less p on days K + 1 .. n regressed on a constant,
% their K lags and the columns of Z, the fitted sum of squares (by the
% projection onto the regressors' span, so that a rank-deficient
% regression has one) over p (1 - p), and the first column's rank; NaN
% where the days do not outnumber the regressors.
function [s, rank] = dq_stat(H, p, K, Z)
[n, R] = size(H);
rows = (K + 1:n)';
s = NaN(1, R);
rank = NaN;
if numel(rows) <= 1 + K + size(Z, 2)
  return
end
for r = 1:R
  h = double(H(:, r)) - p;
  lagged = zeros(numel(rows), K);
  for i = 1:K
    lagged(:, i) = h(rows - i);
  end
  A = [ones(numel(rows), 1), lagged, Z(rows, :)];
  [U, S] = svd(A, 0);
  kept = diag(S) > max(size(A)) * eps(max(diag(S)));
  f = U(:, kept)' * h(rows);
  s(r) = (f' * f) / (p * (1 - p));
  if r == 1
    rank = sum(kept);
  end
end
end

% The mean losses of the day's forecasts: the quantile loss; with ES the
% joint VaR-ES loss; with volatilities the variances' QLIKE and squared
% error against the proxy.
function s = losses(y, v, e, p, sd, given_sd, proxy)
h = [];
if given_sd
  h = sd .^ 2;
end
d = day_losses(y, v, e, p, h, proxy);
s = struct('quantile', mean(d.quantile), 'fz0', mean(d.fz0), 'qlike', mean(d.qlike(~isnan(d.qlike))), 'mse', mean(d.mse));
end

% The tests that need each day's forecast law, m + sd z with z of the
% standardised law given and m where that law puts the VaR v: Acerbi and
% Szekely's Z1 and Z2 (with ES e) and Z3, Du and Escanciano's tests of the
% cumulative violations, and with ES the Monte Carlo p-value of McNeil and
% Frey's test; each p-value from R returns drawn from the same laws (our
% generator's draws), the data's statistics in the first column.
function r = law_tests(r, v, e, p, sd, law, standard, l, seed, lags)
r.z1 = outcome(NaN, NaN, 'needs ES, Volatility and Distribution');
r.z2 = r.z1;
r.z3 = outcome(NaN, NaN, 'needs Volatility and Distribution');
r.de = r.z3;
r.de_cond = r.z3;
if isempty(law)
  return
end
z = [standard.data(:, l), standard.drawn];
u = [standard.data_pit(:, l), standard.drawn_pit];
n = size(z, 1);
m = v - sd .* standard.q(:, l);
tie = normal_draws(1, size(z, 2), seed + 3);
R = size(z, 2) - 1;
A = NaN;
if size(law.shapes, 1) == 1
  A = expected_tail_mean(law.dist, law.shapes, n, p);
end
S = law_statistics(z, u, m, sd, v, e, p, lags, A);
notes = struct('z1', '', 'z2', '', 'z3', '', 'de', 'two-sided', 'de_cond', sprintf('%d lags', lags), 'es', '');
if lags == 0
  notes.de_cond = 'Lags 0: no autocorrelation to test';
end
if isnan(A) && n * p >= 1
  notes.z3 = 'needs one law for every day';
end
sides = struct('z1', 1, 'z2', 1, 'z3', 1, 'de', 2, 'de_cond', 1, 'es', -1);
asymptotic = struct('de', erfc(abs(S.de(1)) / sqrt(2)), 'de_cond', chi2_upper(S.de_cond(1), lags));
for name = fieldnames(S)'
  k = name{1};
  s = S.(k);
  o = outcome(s(1), NaN, notes.(k));
  if isfield(asymptotic, k)
    o.pvalue = asymptotic.(k);
  end
  if R > 0 && isfinite(s(1))
    if isfield(asymptotic, k)
      o.pvalue_asymptotic = o.pvalue;
    end
    kept = isfinite(s);
    u = tie(kept);
    s = s(kept);
    if sides.(k) == 2
      s = abs(s);
    elseif sides.(k) < 0
      s = -s;
    end
    o.pvalue = tied_pvalue(s(2:end), s(1), [u(2:end), u(1)]);
    o.replicates = numel(s) - 1;
  end
  if ~isfinite(s(1)) && isempty(o.note)
    o.note = 'no violation';
  end
  if strcmp(k, 'es')
    % McNeil and Frey's statistic stays as the exceedance residuals'; its
    % p-value is now the forecast laws'.
    o.note = 'one-sided: p-value from returns drawn from the forecast laws';
    if ~isfinite(s(1)) || R == 0
      o = r.es;
    end
  end
  r.(k) = o;
end
end

% The statistics of each column of standardised returns Z (day t's return
% m(t) + sd(t) Z(t, :), U their probability integral transforms below the
% level's quantile) against VaR v and ES e at level p:
%   z1, z2   Acerbi and Szekely's, with e: the mean of y / e over the
%            violations less 1, and the sum of y / e on them over n p less 1;
%   z3       their third, from the ranks of the whole sample: the mean over
%            the days of the sample's tail mean (of its floor(n p) lowest
%            standardised returns) as day t's return over its expectation
%            A (the law's), less 1;
%   de       Du and Escanciano's: the cumulative violations
%            H = (p - u) 1(u < p) / p of the probability integral transforms
%            u, their mean less p / 2 over its standard error
%            sqrt(p (1/3 - p/4) / n);
%   de_cond  their conditional test: n times the sum of H's first 'lags'
%            squared autocorrelations about p / 2;
%   es       with e: McNeil and Frey's t statistic of (y - e) / sd on the
%            violation days (NaN below two).
function S = law_statistics(Z, U, m, sd, v, e, p, lags, A)
[n, R] = size(Z);
I = Z < (v - m) ./ sd;
k = sum(I, 1);
if ~isempty(e)
  Y = m + sd .* Z;
  ratio = Y ./ e .* I;
  S.z1 = sum(ratio, 1) ./ k - 1;
  S.z2 = sum(ratio, 1) / (n * p) - 1;
  E = (Y - e) ./ sd .* I;
  centre = sum(E, 1) ./ k;
  spread = sqrt(sum(((E - centre) .* I) .^ 2, 1) ./ (k - 1));
  S.es = centre ./ (spread ./ sqrt(k));
  S.es(k < 2) = NaN;
end
N = floor(n * p);
if N >= 1
  tail = sort(Z, 1);
  tail = mean(tail(1:N, :), 1);
  D = m + sd * A;
  S.z3 = mean(m ./ D) + mean(sd ./ D) * tail - 1;
else
  S.z3 = NaN(1, R);
end
H = zeros(n, R);
H(I) = (p - U(I)) / p;
S.de = (mean(H, 1) - p / 2) / sqrt(p * (1 / 3 - p / 4) / n);
C = H - p / 2;
g0 = mean(C .^ 2, 1);
S.de_cond = zeros(1, R);
for j = 1:min(lags, n - 1)
  rho = mean(C(j + 1:end, :) .* C(1:end - j, :), 1) ./ g0;
  S.de_cond = S.de_cond + rho .^ 2;
end
S.de_cond = n * S.de_cond;
if lags == 0
  S.de_cond(:) = NaN;
end
end

% R standardised returns of every day drawn from its law by the engine,
% models without dynamics, a seed a law (seed + 2 the first's, seed + 2 + g
% the g-th's after it); empty without a law.
function Z = law_draws(law, n, R, seed)
Z = [];
if isempty(law)
  return
end
Z = zeros(n, R);
% Each law's draws from the engine's paths of a model with a constant
% variance of 1 (its draws do not depend on the variance), as VOLSIMULATE
% draws them; the model checked as VOLSIMULATE checks it, in its words.
m = model_of(struct('model', 'garch', 'dist', law.dist, 'params', [0 1 0 0, law.shapes(1, :)]), 'volsimulate');
for g = 1:size(law.shapes, 1)
  rows = law.day == g;
  try
    [~, ~, ~, Z(rows, :)] = volpaths(m.setup, [0; 1; 0; 0; law.shapes(g, :)'], [sum(rows), R, 0, seed + 2 + (g > 1) * g, 0], ...
                                     1, [], [], []);
  catch err
    error('vol:volbacktest:options', 'volbacktest: the law''s shape %s: %s', mat2str(law.shapes(g, :)), ...
          regexprep(err.message, '^volpaths: ', ''));
  end
end
end

% The forecast law of 'Distribution', {dist, shape}: its distribution,
% its G different shapes (a row each) and each day's among them; shape is
% a row for every day or a row per day.
function law = law_of(given, codes, T)
d = find(strcmpi(given{1}, codes.dists));
k = numel(codes.shapes{d});
shape = double(given{2});
if k == 0 && isempty(shape)
  shape = zeros(1, 0);
elseif isvector(shape) && numel(shape) == k
  shape = shape(:)';
end
if size(shape, 2) ~= k || ~any(size(shape, 1) == [1, T]) || any(~isfinite(shape(:)))
  error('vol:volbacktest:options', ['volbacktest: Distribution ''%s'' takes %d shape parameter(s), ', ...
         'a row for every day or a row per day (%d).'], given{1}, k, T);
end
[shapes, ~, day] = unique(shape, 'rows');
if size(shape, 1) == 1
  day = ones(T, 1);
end
% The laws' quantiles at the levels where the caller has them, a row a
% day (their columns checked against the levels where they are read).
q = [];
if numel(given) > 2
  q = given{3};
  if ~isnumeric(q) || ~isreal(q) || size(q, 1) ~= T || any(~isfinite(q(:)))
    error('vol:volbacktest:options', 'volbacktest: Distribution''s quantiles q must be a row of finite values per day (%d).', T);
  end
  q = double(q);
end
law = struct('dist', codes.dists{d}, 'shapes', shapes, 'day', day(:), 'q', q);
end

% The laws' values the tests read: q, each day's quantile at each level
% (T x L); data, the returns standardised at each level, (y - m) / sd with
% m where the day's law puts that level's VaR; drawn, the draws; data_pit
% and drawn_pit, their probability integral transforms where they lie
% below the level's quantile (the draws' below the largest level's), NaN
% elsewhere.  A call of voldist per law and what.
function s = law_values(law, alpha, y, VaR, sd, drawn)
[T, L] = size(VaR);
s.q = zeros(T, L);
s.data_pit = NaN(T, L);
s.drawn = drawn;
s.drawn_pit = NaN(size(drawn));
G = size(law.shapes, 1);
days = accumarray(law.day, (1:T)', [G, 1], @(t) {t});
if isempty(law.q)
  for g = 1:G
    s.q(days{g}, :) = repmat(voldist('quantile', law.dist, law.shapes(g, :), alpha), numel(days{g}), 1);
  end
elseif isequal(size(law.q), [T, L])
  s.q = law.q;
else
  error('vol:volbacktest:options', 'volbacktest: Distribution''s quantiles q must have a column per level (%d).', L);
end
s.data = (y - (VaR - sd .* s.q)) ./ sd;
deepest = max(s.q, [], 2);
for g = 1:G
  t = days{g};
  x = s.data(t, :);
  a = x < s.q(t, :);
  w = drawn(t, :);
  b = w < deepest(t);
  xa = x(a);
  wb = w(b);
  p = voldist('cdf', law.dist, law.shapes(g, :), [xa(:); wb(:)]);
  pit = NaN(size(x));
  pit(a) = p(1:sum(a(:)));
  s.data_pit(t, :) = pit;
  pit = NaN(size(w));
  pit(b) = p(sum(a(:)) + 1:end);
  s.drawn_pit(t, :) = pit;
end
end

% The expected tail mean of n draws of the standardised law: E of the mean
% of its floor(n p) = N lowest, (n / N) times the integral of
% P(Bin(n - 1, F(z)) < N) z f(z) (the order statistics' densities summed).
function A = expected_tail_mean(dist, shape, n, p)
N = floor(n * p);
A = NaN;
if N < 1
  return
end
f = @(z) betainc(1 - voldist('cdf', dist, shape, z), n - N, N) .* z .* voldist('pdf', dist, shape, z);
c = voldist('quantile', dist, shape, min(N / n, 0.5));
A = n / N * (integral(f, -Inf, c, 'AbsTol', 1e-13, 'RelTol', 1e-11) + integral(f, c, Inf, 'AbsTol', 1e-13, 'RelTol', 1e-11));
end

% The Mincer-Zarnowitz regression of the proxy s on the variance
% forecasts h, s = a + b h + u, by least squares on s / h = a / h + b + u / h
% (the errors of the day's ratio, iid under the null, rather than errors
% that grow with h: the ordinary regression's Wald test rejects a correct
% GARCH's forecasts 12-32% of the time at 5%): a and b, their standard
% errors, and the Wald statistic of a = 0, b = 1 with the ratio's variance
% about 1 (its value under the null).  Its p-value from R replicates of
% the ratios under the null: the squared returns drawn from the forecast
% laws (squares) where they are given, else the ratios resampled (with
% replacement, scaled to mean 1); chi-square(2) as pvalue_asymptotic
% (alone with R = 0).  NaN without forecasts.
function m = mincer_zarnowitz(y, sd, given_sd, proxy, squares, R, seed)
m = struct('a', NaN, 'b', NaN, 'se', [NaN NaN], 'wald', NaN, 'pvalue', NaN, 'pvalue_asymptotic', NaN);
if ~given_sd
  return
end
h = sd .^ 2;
ratio = proxy ./ h;
X = [1 ./ h, ones(numel(y), 1)];
norms = sqrt(sum(X .^ 2, 1));
unit = X ./ norms;
if rcond(unit' * unit) < 1e-10  % forecasts (nearly) constant: a and b not told apart
  return
end
n = numel(y);
XX = X' * X;
coef = X \ ratio;
u = ratio - X * coef;
m.a = coef(1);
m.b = coef(2);
m.se = sqrt(diag(inv(unit' * unit))' ./ norms .^ 2 * (u' * u) / (n - 2));  % the columns scaled alike
wald = @(C, S) sum((C - [0; 1]) .* (XX * (C - [0; 1])), 1) ./ mean((S - 1) .^ 2, 1);
m.wald = wald(coef, ratio);
m.pvalue_asymptotic = chi2_upper(m.wald, 2);
m.pvalue = m.pvalue_asymptotic;
if R > 0
  if ~isempty(squares)
    S = squares ./ h;
  else
    pick = min(floor(0.5 * erfc(-normal_draws(n, R, seed + 4) / sqrt(2)) * n), n - 1) + 1;
    S = reshape(ratio(pick), n, R) / mean(ratio);
  end
  W = wald(X \ S, S);
  m.pvalue = (1 + sum(W >= m.wald)) / (R + 1);
end
end

% Level l's column of ES ([] without ES).
function e = es_of(ES, l)
e = [];
if ~isempty(ES)
  e = ES(:, l);
end
end

function s = outcome(statistic, pvalue, note)
s = struct('statistic', statistic, 'pvalue', pvalue, 'note', note);
end

% a log(1 - q) + b log(q), with 0 log 0 = 0.
function v = loglik(a, b, q)
v = xlogy(a, 1 - q) + xlogy(b, q);
end

function v = xlogy(a, q)
v = a .* log(q);
v(a == 0) = 0;
end

% P(chi-square(k) > x), and P(t(k) < t).
function p = chi2_upper(x, k)
if isnan(x)
  p = NaN;
else
  p = gammainc(x / 2, k / 2, 'upper');
end
end

function p = student_lower(t, k)
tail = 0.5 * betainc(k / (k + t ^ 2), k / 2, 0.5);
if t < 0
  p = tail;
else
  p = 1 - tail;
end
end

% The durations between violations (days from one to the next), the
% first and last censored unless the sample starts or ends with one:
% Weibull (a, b) against the exponential (b = 1) by the profile
% likelihood in b (a's maximum in closed form at each b).
function s = duration_test(hits)
if sum(hits) < 2
  s = outcome(NaN, NaN, 'fewer than two violations: no durations');
  s.shape = NaN;
  return
end
[lr, b] = duration_lr(hits);
s = outcome(lr, chi2_upper(lr, 1), '');
s.shape = b;
end

% The duration test's LR and Weibull shape for each column of hit
% sequences H (NaN where a column has fewer than two violations): the
% durations between violations, the first and last censored where the
% sequence does not start or end with one, as Weibull against
% exponential.  The profile likelihood in b, over uncensored (log b +
% b log a + (b - 1) log d - (a d)^b) less over censored (a d)^b with
% a^b = k / sum d^b, is maximised over log b in [log 0.05, log 20]: on a
% grid, then by golden sections around the best point, every column at
% once.
function [lr, shape] = duration_lr(H)
[n, R] = size(H);
counts = sum(H, 1);
lr = NaN(1, R);
shape = NaN(1, R);
ok = find(counts >= 2);
if isempty(ok)
  return
end
m = max(counts(ok)) + 1;
D = NaN(m, numel(ok));   % a column's durations, padded
C = false(m, numel(ok)); % censored
for j = 1:numel(ok)
  at = find(H(:, ok(j)));
  d = diff(at);
  c = false(size(d));
  if at(1) > 1
    d = [at(1); d];
    c = [true; c];
  end
  if at(end) < n
    d = [d; n - at(end)];
    c = [c; true];
  end
  D(1:numel(d), j) = d;
  C(1:numel(d), j) = c;
end
used = ~isnan(D);
D(~used) = 1;
k = sum(used & ~C, 1);
logd = log(D);
sum_log = sum(logd .* (used & ~C), 1);
profile = @(b) k .* log(b) + k .* log(k ./ sum(exp(logd .* repmat(b, m, 1)) .* used, 1)) + (b - 1) .* sum_log - k;
grid = linspace(log(0.05), log(20), 61)';
values = zeros(numel(grid), numel(ok));
for i = 1:numel(grid)
  values(i, :) = profile(exp(grid(i)) * ones(1, numel(ok)));
end
[~, best] = max(values, [], 1);
step = grid(2) - grid(1);
lo = max(grid(best)' - step, grid(1));
hi = min(grid(best)' + step, grid(end));
g = (sqrt(5) - 1) / 2;
for it = 1:40
  x1 = hi - g * (hi - lo);
  x2 = lo + g * (hi - lo);
  left = profile(exp(x1)) >= profile(exp(x2));
  hi(left) = x2(left);
  lo(~left) = x1(~left);
end
b = exp((lo + hi) / 2);
lr(ok) = max(2 * (profile(b) - profile(ones(1, numel(ok)))), 0);
shape(ok) = b;
end

% The Basel traffic light for x violations in n days at level p.
function s = traffic_light(n, x, p)
cdf = binocdf_(x, n, p);
if cdf < 0.95
  zone = 'green';
elseif cdf < 0.9999
  zone = 'yellow';
else
  zone = 'red';
end
% The plus factor of the capital multiplier (3 + plus): 0 in the green
% zone, 1 in the red; in the yellow, Basel's table for 250 days at 1%
% (0.40, 0.50, 0.65, 0.75 and 0.85 at 5 to 9 exceptions), elsewhere by
% where the count's cumulative probability falls among that table's (the
% probabilities of 5 to 8 exceptions in 250 days at 1%).
plus = 1;
if strcmp(zone, 'green')
  plus = 0;
elseif strcmp(zone, 'yellow')
  yellow = [0.40 0.50 0.65 0.75 0.85];
  plus = yellow(1 + sum(cdf > arrayfun(@(k) binocdf_(k, 250, 0.01), 5:8) * (1 + 1e-12)));
end
s = struct('zone', zone, 'probability', cdf, 'type1', 1 - binocdf_(x - 1, n, p), 'plus', plus, 'multiplier', 3 + plus);
end

% P(X <= x), X binomial(n, p), by the regularised incomplete beta.
function c = binocdf_(x, n, p)
if x < 0
  c = 0;
elseif x >= n
  c = 1;
else
  c = betainc(1 - p, n - x, x + 1);
end
end
