function c = volcompare(L, varargin)
% VOLCOMPARE  Compare forecasting models by their losses.
%
%   c = volcompare(L)
%   c = volcompare(L, 'Names', {'garch', 'gjr', 'egarch'}, 'Alpha', 0.1)
%   c = volcompare(runs, 'Loss', 'fz0', 'Level', 1)
%
%   L holds the losses of M models' forecasts on the same T days, a column
%   per model (lower is better): each day's quantile loss, joint VaR-ES
%   loss, QLIKE or squared error, for example, as VOLBACKTEST's bt.loss
%   averages them.  Or the runs of VOLROLL on several models (a struct
%   array on the same days): their losses by 'Loss', 'quantile' (default)
%   or 'fz0' at the VaR level 'Level' (its index, default 1), or 'qlike'
%   or 'mse' of the variance forecasts against squared returns (days
%   where a loss is not defined, as QLIKE's at a return of 0, left out),
%   the runs' labels as names.  Two comparisons:
%
%     dm   the Diebold-Mariano test of each pair: the mean loss difference
%          d of model i over model j, over its standard error, two-sided.
%          By default self-normalised: sqrt(T) mean(d) over the root of
%          the partial sums' sum of squares, sum_t S_t^2 / T^2 (S_t the
%          sum of d less its mean up to day t), whose square has a law
%          free of the differences' autocorrelation (W(1)^2 over the
%          integral of the squared Brownian bridge; its p-value exact, by
%          one integral: 5% at 45.4); with 'Lags', q, over a Newey and
%          West (Bartlett) estimate of the long-run variance with q lags,
%          against the normal law.  c.dm.statistic(i, j) > 0: model i's
%          losses are higher; c.dm.pvalue(i, j); c.dm.method.
%     mcs  the model confidence set at level 'Alpha' (default 0.1): the
%          models that the data do not tell apart from the best.  From all
%          M, the range statistic max |t_ij| of the pairs' mean differences
%          over their standard errors (as Diebold-Mariano's) is tested
%          against its bootstrap law, each resample's differences over
%          that resample's own standard error; where it rejects, the model
%          with the largest t against another leaves, until the test no
%          longer rejects.  The bootstrap is the stationary one (blocks of
%          random length, mean 'Block', default ceil(T^(1/3));
%          'Replicates', default 1000, at most 2^25 / T; 'Seed', default
%          0), on our generator: the same draws on every machine.
%          c.mcs.included (logical, a model each), c.mcs.pvalue (a
%          model's MCS p-value: it lies in the set at every level below
%          it), c.mcs.order (the models in the order they left, the set's
%          last).
%
%   Sizes in samples of backtests' length (bench/compare_size.md, 250 to
%   2,500 days, loss differences independent or AR(1) with 0.5):
%   Diebold-Mariano self-normalised rejects 4.6-5.5% of equal models at
%   5%, where the Bartlett form with floor(4 (T / 100)^(2/9)) lags rejects
%   up to 10.3%; the set at 10% leaves out one of three equal models
%   9.5-10.4% of the time, where bootstrap standard errors of the means
%   (the usual form) left out 12.6-19.6%.  The self-normalised test has
%   somewhat less power than the Bartlett one where the latter holds its
%   size; its statistic is read against 6.74 at 5% (the root of 45.4), not
%   1.96.
%
%   The result also holds names, the losses compared (c.losses: days where
%   a run's loss is not defined left out) and their means (c.mean), the
%   runs' backtests at the level compared (c.backtests, one a model, as
%   VOLBACKTEST gives them; [] for a matrix of losses), and the options.
%   Print it with VOLSUMMARY (the backtests side by side with the
%   comparisons); VOLPLOT draws each model's cumulative loss over the best
%   one's.
%
%   Example
%     y = dlmread('dem-gbp-returns.csv', ',', 1, 0);
%     a = volroll(y, 'garch', 'Window', 1000, 'RefitEvery', 50);
%     b = volroll(y, 'gjr', 'Window', 1000, 'RefitEvery', 50);
%     qa = volbacktest(a.y, a.VaR(:, 1), 0.01); qb = volbacktest(b.y, b.VaR(:, 1), 0.01);
%     tick = @(r) (0.01 - (r.y < r.VaR(:, 1))) .* (r.y - r.VaR(:, 1));
%     c = volcompare([tick(a), tick(b)], 'Names', {'garch', 'gjr'})
%
%   See also VOLBACKTEST, VOLROLL, VOLSUMMARY.

if nargin < 1
  error('vol:volcompare:usage', 'volcompare: call volcompare(L, ...) with a column of losses per model.');
end
names = {};
backtests = [];
if isstruct(L)
  [L, names, varargin, backtests] = run_losses(L, varargin);
end
if ~isnumeric(L) || ~isreal(L) || ndims(L) > 2 || size(L, 2) < 2 || size(L, 1) < 10 || any(~isfinite(L(:)))
  error('vol:volcompare:data', 'volcompare: L must hold finite losses, a column per model (at least two) and at least 10 days.');
end
L = double(L);
[T, M] = size(L);
if isempty(names)
  names = arrayfun(@(m) sprintf('model %d', m), 1:M, 'UniformOutput', false);
end
alpha = 0.1;
lags = -1;  % self-normalised
block = ceil(T ^ (1 / 3));
B = 1000;
seed = 0;
if mod(numel(varargin), 2) ~= 0
  error('vol:volcompare:options', 'volcompare: options come in name-value pairs.');
end
for k = 1:2:numel(varargin)
  value = varargin{k + 1};
  switch lower(varargin{k})
    case 'names'
      names = names_option(value, M, 'volcompare');
    case 'alpha'
      if ~isnumeric(value) || ~isscalar(value) || ~(value > 0 && value < 1)
        error('vol:volcompare:options', 'volcompare: Alpha must lie between 0 and 1.');
      end
      alpha = double(value);
    case 'lags'
      lags = count_of(value, T - 2, 'volcompare', sprintf('Lags must be a whole number from 0 to %d', T - 2));
    case 'block'
      if ~isnumeric(value) || ~isscalar(value) || ~(value >= 1 && value <= T)
        error('vol:volcompare:options', 'volcompare: Block must be a mean block length from 1 to %d days.', T);
      end
      block = double(value);
    case 'replicates'
      B = count_of(value, 1e5, 'volcompare', 'Replicates must be a whole number from 99 to 10^5');
      if B < 99
        error('vol:volcompare:options', 'volcompare: Replicates must be a whole number from 99 to 10^5.');
      end
    case 'seed'
      seed = count_of(value, 2 ^ 53 - 1, 'volcompare', 'Seed must be a whole number from 0 to 2^53 - 1');
    otherwise
      error('vol:volcompare:options', 'volcompare: unknown option ''%s''.', varargin{k});
  end
end
if T * B > 2 ^ 25
  error('vol:volcompare:options', ['volcompare: %d replicates of %d days are more than the bootstrap holds at once ', ...
         '(2^25 days in all): fewer replicates.'], B, T);
end

c.names = names;
c.losses = L;
c.mean = mean(L, 1);
c.dm = diebold_mariano(L, lags);
c.mcs = confidence_set(L, alpha, stationary_days(T, block, B, seed), lags);
c.backtests = backtests;
c.options = struct('alpha', alpha, 'lags', max(lags, 0), 'standard_error', c.dm.method, 'block', block, 'replicates', B, ...
                   'seed', seed);
end

% The losses of VOLROLL's runs of several models, by the options 'Loss'
% and 'Level' (taken out of the others), a column per run; its labels
% (none without them).
function [L, names, rest, backtests] = run_losses(runs, opts)
if ~all(isfield(runs, {'VaR', 'ES', 'variance', 'y', 'index', 'levels'})) || numel(runs) < 2
  error('vol:volcompare:data', 'volcompare: give a matrix of losses or the runs of volroll on two or more models.');
end
kind = 'quantile';
level = 1;
rest = {};
for k = 1:2:numel(opts) - 1
  switch lower(opts{k})
    case 'loss'
      kind = opts{k + 1};
      if ~ischar(kind) || ~any(strcmpi(kind, {'quantile', 'fz0', 'qlike', 'mse'}))
        error('vol:volcompare:options', 'volcompare: Loss is ''quantile'', ''fz0'', ''qlike'' or ''mse''.');
      end
      kind = lower(kind);
    case 'level'
      level = count_of(opts{k + 1}, numel(runs(1).levels), 'volcompare', ...
                       sprintf('Level must be the index of one of the runs'' %d levels', numel(runs(1).levels)));
      if level < 1
        error('vol:volcompare:options', 'volcompare: Level must be the index of one of the runs'' %d levels.', numel(runs(1).levels));
      end
    otherwise
      rest(end + 1:end + 2) = opts(k:k + 1);
  end
end
if mod(numel(opts), 2) ~= 0
  rest{end + 1} = opts{end};
end
for k = 2:numel(runs)
  if ~isequal(runs(k).index, runs(1).index) || ~isequal(runs(k).levels, runs(1).levels)
    error('vol:volcompare:data', 'volcompare: the runs must forecast the same days at the same levels.');
  end
end
L = zeros(numel(runs(1).y), numel(runs));
for k = 1:numel(runs)
  r = runs(k);
  d = day_losses(r.y, r.VaR(:, level), r.ES(:, level), r.levels(level), r.variance, r.y .^ 2);
  L(:, k) = d.(kind);
end
L = L(all(isfinite(L), 2), :);
% Each run's backtest at the level compared, side by side.
backtests = [];
if all(arrayfun(@(r) ~isempty(r.backtest), runs))
  backtests = arrayfun(@(r) r.backtest(level), runs);
end
names = {};  % volcompare's own defaults without labels
if isfield(runs, 'label')
  names = {runs.label};
end
end

% The Diebold-Mariano statistics of every pair (i, j): the mean of
% d = L_i - L_j over its standard error, 0 where d does not vary.  By
% default self-normalised: sqrt(T) mean(d) / sqrt(V), V = sum_t S_t^2 / T^2
% with S_t the partial sums of d less its mean, whose square's law is that
% of W(1)^2 over the integral of the Brownian bridge's square (no lags, no
% long-run variance); with q lags (q >= 0) over sqrt(S / T), S the
% Bartlett-weighted autocovariances g0 + 2 sum_k (1 - k / (q + 1)) g_k,
% against the normal law.
function dm = diebold_mariano(L, q)
M = size(L, 2);
stat = zeros(M);
for i = 1:M
  for j = i + 1:M
    d = L(:, i) - L(:, j);
    se = standard_error(d, q);
    if se > 0
      stat(i, j) = mean(d) / se;
    end
    stat(j, i) = -stat(i, j);
  end
end
if q < 0
  pvalue = arrayfun(@self_normalised_upper, stat .^ 2);
  method = 'self-normalised';
else
  pvalue = erfc(abs(stat) / sqrt(2));
  method = 'Bartlett';
end
dm = struct('statistic', stat, 'pvalue', pvalue, 'method', method, 'lags', max(q, 0));
end

% The standard error of each column's mean: self-normalised (q < 0), else
% by the Bartlett estimate of the long-run variance with q lags.
function se = standard_error(D, q)
T = size(D, 1);
U = D - mean(D, 1);
if q < 0
  se = sqrt(sum(cumsum(U, 1) .^ 2, 1) / T ^ 3);
  return
end
S = sum(U .^ 2, 1) / T;
for k = 1:q
  S = S + 2 * (1 - k / (q + 1)) * sum(U(k + 1:end, :) .* U(1:end - k, :), 1) / T;
end
se = sqrt(max(S, 0) / T);
end

% P(W(1)^2 / X > u), X the integral of the squared Brownian bridge and
% independent of W(1): with P(Z^2 > a) = (2 / pi) int_0^(pi/2)
% exp(-a / (2 sin^2 t)) dt and E exp(-s X) = sqrt(sqrt(2s) / sinh(sqrt(2s))),
% an integral over t of that transform at s = u / (2 sin^2 t).
function p = self_normalised_upper(u)
if ~(u > 0)
  p = 1;
  return
end
transform = @(t) exp(0.5 * log_x_over_sinh(sqrt(u ./ sin(t) .^ 2)));
p = min(2 / pi * integral(transform, 0, pi / 2, 'AbsTol', 1e-14, 'RelTol', 1e-10), 1);
end

% log(x / sinh(x)), from its series near 0 and -Inf at Inf.
function l = log_x_over_sinh(x)
l = log(x) - x + log(2) - log1p(-exp(-2 * x));
small = x < 1e-3;
l(small) = -x(small) .^ 2 / 6 + x(small) .^ 4 / 180;
l(isinf(x)) = -Inf;
end

% The days of B stationary-bootstrap resamples (T x B): each resample's
% days run in blocks that start anew with probability 1 / block at each
% day, at a uniform day, and wrap at the end.
function idx = stationary_days(T, block, B, seed)
U = 0.5 * erfc(-normal_draws(2 * T, B, seed) / sqrt(2));
start = min(floor(U(T + 1:end, :) * T), T - 1) + 1;
idx = zeros(T, B);
idx(1, :) = start(1, :);
for t = 2:T
  next = mod(idx(t - 1, :), T) + 1;
  fresh = U(t, :) < 1 / block;
  next(fresh) = start(t, fresh);
  idx(t, :) = next;
end
end

% The confidence set by elimination on the range statistic, carried on
% until one model is left, so that every model has its MCS p-value (the
% largest test p-value up to its elimination; the last model's is 1): the
% set at alpha holds those whose p-value is at least alpha, the models
% left when a test first did not reject.
function s = confidence_set(L, alpha, idx, q)
M = size(L, 2);
% Every pair's t statistic and its replicates' (each resample's mean
% difference less the data's, over that resample's own standard error).
[t, tstar] = deal(zeros(M), zeros(M, M, size(idx, 2)));
for i = 1:M
  for j = i + 1:M
    d = L(:, i) - L(:, j);
    se = standard_error(d, q);
    D = d(idx);
    sestar = standard_error(D, q);
    if se > 0
      t(i, j) = mean(d) / se;
    end
    r = (mean(D, 1) - mean(d)) ./ sestar;
    r(sestar == 0) = 0;
    tstar(i, j, :) = abs(r);
    t(j, i) = -t(i, j);
    tstar(j, i, :) = tstar(i, j, :);
  end
end
in = true(1, M);
order = [];
pvalue = ones(1, M);
running = 0;
while sum(in) > 1
  k = find(in);
  TR = max(max(abs(t(k, k))));
  Tstar = max(max(tstar(k, k, :), [], 1), [], 2);
  p = mean(Tstar(:) >= TR);
  running = max(running, p);
  [~, worst] = max(max(t(k, k), [], 2));
  out = k(worst);
  in(out) = false;
  order(end + 1) = out;
  pvalue(out) = running;
end
order = [order, find(in)];
s = struct('included', pvalue >= alpha, 'pvalue', pvalue, 'order', order, 'alpha', alpha);
end
