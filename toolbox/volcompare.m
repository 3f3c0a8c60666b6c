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
%          d of model i over model j, over its standard error by a Newey
%          and West (Bartlett) estimate of its long-run variance with
%          'Lags' lags (default floor(4 (T / 100)^(2/9))); against the
%          normal law, two-sided.  c.dm.statistic(i, j) > 0: model i's
%          losses are higher; c.dm.pvalue(i, j).
%     mcs  the model confidence set at level 'Alpha' (default 0.1): the
%          models that the data do not tell apart from the best.  From all
%          M, the range statistic max |t_ij| of the pairs' mean differences
%          over their bootstrap standard errors is tested against its
%          bootstrap law; where it rejects, the model with the largest t
%          against another leaves, until the test no longer rejects.  The
%          bootstrap is the stationary one (blocks of random length, mean
%          'Block', default ceil(T^(1/3)); 'Replicates', default 1000, at
%          most 2^25 / T; 'Seed', default 0), on our generator: the same draws on every
%          machine.  c.mcs.included (logical, a model each), c.mcs.pvalue
%          (a model's MCS p-value: it lies in the set at every level below
%          it), c.mcs.order (the models in the order they left, the set's
%          last).
%
%   Both lean towards rejecting in samples of backtests' length: at 250
%   days Diebold-Mariano rejects 11% of equal models at 5% where their
%   loss differences are autocorrelated (AR(1), 0.5; more 'Lags' mend
%   it), and the set at 10% leaves out one of three equal models 13-20%
%   of the time (bench/compare_size.md).
%
%   The result also holds names, the losses compared (c.losses: days where
%   a run's loss is not defined left out) and their means (c.mean), and
%   the options.  Print it with VOLSUMMARY; VOLPLOT draws each model's
%   cumulative loss over the best one's.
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
if isstruct(L)
  [L, names, varargin] = run_losses(L, varargin);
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
lags = floor(4 * (T / 100) ^ (2 / 9));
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
c.mcs = confidence_set(L, alpha, stationary_means(L, block, B, seed));
c.options = struct('alpha', alpha, 'lags', lags, 'block', block, 'replicates', B, 'seed', seed);
end

% The losses of VOLROLL's runs of several models, by the options 'Loss'
% and 'Level' (taken out of the others), a column per run; its labels
% (none without them).
function [L, names, rest] = run_losses(runs, opts)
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
names = {};  % volcompare's own defaults without labels
if isfield(runs, 'label')
  names = {runs.label};
end
end

% The Diebold-Mariano statistics of every pair (i, j): the mean of
% d = L_i - L_j over sqrt(S / T), S = g0 + 2 sum_k (1 - k / (q + 1)) g_k the
% Bartlett-weighted autocovariances of d; 0 where d does not vary.
function dm = diebold_mariano(L, q)
[T, M] = size(L);
stat = zeros(M);
for i = 1:M
  for j = i + 1:M
    d = L(:, i) - L(:, j);
    u = d - mean(d);
    S = (u' * u) / T;
    for k = 1:q
      S = S + 2 * (1 - k / (q + 1)) * (u(k + 1:end)' * u(1:end - k)) / T;
    end
    if S > 0
      stat(i, j) = mean(d) / sqrt(S / T);
    end
    stat(j, i) = -stat(i, j);
  end
end
dm = struct('statistic', stat, 'pvalue', erfc(abs(stat) / sqrt(2)), 'lags', q);
end

% The models' mean losses in B stationary-bootstrap resamples of the days
% (B x M): each resample's days run in blocks that start anew with
% probability 1 / block at each day, at a uniform day, and wrap at the
% end.
function means = stationary_means(L, block, B, seed)
T = size(L, 1);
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
means = zeros(B, size(L, 2));
for m = 1:size(L, 2)
  x = L(:, m);
  means(:, m) = mean(x(idx), 1)';
end
end

% The confidence set by elimination on the range statistic, carried on
% until one model is left, so that every model has its MCS p-value (the
% largest test p-value up to its elimination; the last model's is 1): the
% set at alpha holds those whose p-value is at least alpha, the models
% left when a test first did not reject.
function s = confidence_set(L, alpha, means)
M = size(L, 2);
in = true(1, M);
order = [];
pvalue = ones(1, M);
running = 0;
bar = mean(L, 1);
centred = means - bar;
while sum(in) > 1
  k = find(in);
  D = bar(k)' - bar(k);                                   % d_ij, i over j
  Dstar = permute(centred(:, k), [2 3 1]) - permute(centred(:, k), [3 2 1]);
  se = sqrt(mean(Dstar .^ 2, 3));
  se(se == 0) = Inf;
  t = D ./ se;
  TR = max(abs(t(:)));
  Tstar = max(max(abs(Dstar ./ se), [], 1), [], 2);
  p = mean(Tstar(:) >= TR);
  running = max(running, p);
  [~, worst] = max(max(t, [], 2));
  out = k(worst);
  in(out) = false;
  order(end + 1) = out;
  pvalue(out) = running;
end
order = [order, find(in)];
s = struct('included', pvalue >= alpha, 'pvalue', pvalue, 'order', order, 'alpha', alpha);
end
