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
%     traffic   the Basel traffic light: zone ('green' below a cumulative
%               binomial probability of 95%, 'yellow' below 99.99%, else
%               'red'), that probability, and the type I error of
%               rejecting a correct model at this count, P(X >= x)
%     es        with 'ES': McNeil and Frey's test of the exceedance
%               residuals (y - ES) / sd on violation days (sd from
%               'Volatility', else 1), mean 0 against below 0: t statistic
%               and one-sided p-value from Student's t; NaN with fewer
%               than two violations
%   and n, violations, expected (n alpha), rate, alpha, hits (the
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
    case 'volatility'
      sd = varargin{k + 1};
      if ~isnumeric(sd) || ~isreal(sd) || numel(sd) ~= T || any(~(sd(:) > 0)) || any(~isfinite(sd(:)))
        error('vol:volbacktest:options', 'volbacktest: Volatility must hold %d positive values.', T);
      end
      sd = sd(:);
    otherwise
      error('vol:volbacktest:options', 'volbacktest: unknown option ''%s''.', varargin{k});
  end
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
for l = 1:L
  hits = y < VaR(:, l);
  e = [];
  if ~isempty(ES)
    e = (y(hits) - ES(hits, l)) ./ sd(hits);
  end
  r = tests(hits, alpha(l), e);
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
% Kupiec: binomial likelihood at p against at the observed rate.
pof = max(-2 * (loglik(n - x, x, p) - loglik(n - x, x, x / n)), 0);  % no -0 from rounding
r.pof = outcome(pof, chi2_upper(pof, 1), '');
% Christoffersen: the transitions of the hit sequence.
prev = hits(1:end - 1);
next = hits(2:end);
n00 = sum(~prev & ~next);
n01 = sum(~prev & next);
n10 = sum(prev & ~next);
n11 = sum(prev & next);
pi01 = n01 / max(n00 + n01, 1);
pi11 = n11 / max(n10 + n11, 1);
pi1 = (n01 + n11) / max(n00 + n01 + n10 + n11, 1);
ind = -2 * (loglik(n00 + n10, n01 + n11, pi1) - loglik(n00, n01, pi01) - loglik(n10, n11, pi11));
ind = max(ind, 0);
note = '';
if x == 0 || x == n
  note = 'no transitions between violations and other days: LR = 0';
end
r.ind = outcome(ind, chi2_upper(ind, 1), note);
r.cc = outcome(pof + ind, chi2_upper(pof + ind, 2), note);
% Time until first failure.
first = find(hits, 1);
if isempty(first)
  r.tuff = outcome(NaN, NaN, 'no violation: no time until the first');
else
  v = first;
  tuff = -2 * (log(p) + (v - 1) * log1p(-p) - (log(1 / v) + xlogy(v - 1, 1 - 1 / v)));
  r.tuff = outcome(max(tuff, 0), chi2_upper(max(tuff, 0), 1), '');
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

function s = outcome(statistic, pvalue, note)
s = struct('statistic', statistic, 'pvalue', pvalue, 'note', note);
end

% a log(1 - q) + b log(q), with 0 log 0 = 0.
function v = loglik(a, b, q)
v = xlogy(a, 1 - q) + xlogy(b, q);
end

function v = xlogy(a, q)
if a == 0
  v = 0;
else
  v = a * log(q);
end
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
at = find(hits);
n = numel(hits);
if numel(at) < 2
  s = outcome(NaN, NaN, 'fewer than two violations: no durations');
  s.shape = NaN;
  return
end
d = diff(at);
censored = false(size(d));
if at(1) > 1
  d = [at(1); d];
  censored = [true; censored];
end
if at(end) < n
  d = [d; n - at(end)];
  censored = [censored; true];
end
k = sum(~censored);
profile = @(b) weibull_profile(b, d, censored, k);
b = fminbnd(@(lb) -profile(exp(lb)), log(0.05), log(20), optimset('TolX', 1e-10));
b = exp(b);
lr = max(2 * (profile(b) - profile(1)), 0);
s = outcome(lr, chi2_upper(lr, 1), '');
s.shape = b;
end

% max over a of sum over uncensored (log b + b log a + (b - 1) log d
% - (a d)^b) - sum over censored (a d)^b; a^b = k / sum d^b.
function v = weibull_profile(b, d, censored, k)
ab = k / sum(d .^ b);
v = k * log(b) + k * log(ab) + (b - 1) * sum(log(d(~censored))) - k;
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
s = struct('zone', zone, 'probability', cdf, 'type1', 1 - binocdf_(x - 1, n, p));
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
