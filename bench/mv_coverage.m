% The multivariate fits' standard errors and tests on simulated series:
% for each set, N series of T observations simulated with mvolpaths from
% known parameters (from the unconditional variances, 500 steps of
% burn-in, a seed per series), each fitted with mvolfit; the share of 95%
% intervals (estimate +- 1.96 standard errors, Hessian and robust) that
% hold the true value, parameter by parameter; and the share of series on
% which mvoltest's LM test of no spillovers rejects at 5% (its size on
% series without spillovers, its power on series with them).  Prints
% markdown tables.
%
%   octave-cli mv_coverage.m <module dir> <N> <T> [sets [least share [workers]]]
%   sets: a comma-separated list of set numbers (default all); with a
%   least share, fails (exit 1) where a parameter's Hessian intervals
%   cover less than that share.  The series run on as many workers as
%   asked (default the machine's cores).
1;

function L = mv_layout_of(K, spill, correlation, dist, asymmetric, recursion)
% mvolfit's layout, through a fit's: the private helper is not on the path.
persistent cache
key = sprintf('%d-%d-%s-%s-%d-%s', K, spill, correlation, dist, asymmetric, recursion);
if isempty(cache)
  cache = struct();
end
field = ['k', regexprep(key, '[^a-z0-9]', '_')];
if ~isfield(cache, field)
  randn('state', 1);
  y = randn(300, K);
  opts = {'Spillover', logical(spill), 'Correlation', correlation, 'Dist', dist, 'SE', false, 'MaxEval', 1};
  if asymmetric
    opts = [opts, {'Asymmetric', true}];
  end
  if strcmp(recursion, 'R')
    opts = [opts, {'Recursion', 'R'}];
  end
  if K > 10
    opts = [opts, {'Method', 'twostep'}];
  end
  f = mvolfit(y, opts{:});
  cache.(field) = f.layout;
end
L = cache.(field);
end

function [theta, reported] = parameters_of(truth, L, K, spill, dynamic)
theta = zeros(L.n, 1);
theta(L.mu) = truth.mu;
theta(L.omega) = truth.omega;
for j = 1:L.per
  theta(L.A(j)) = truth.A(L.cell(j, 1), L.cell(j, 2));
  theta(L.B(j)) = truth.B(L.cell(j, 1), L.cell(j, 2));
end
reported = theta;
if dynamic
  theta(L.corr) = truth.dcc;
  reported(L.corr) = truth.dcc;
else
  F = chol(truth.R)';
  C = F ./ repmat(diag(F), 1, K);
  theta(L.corr) = C(tril(true(K), -1));
  reported(L.corr) = truth.R(tril(true(K), -1));
end
theta(L.shape) = truth.nu;
reported(L.shape) = truth.nu;
end

% The negative parts' target of errors of correlation R (t with nu, or
% normal where nu is empty): E[n n'], n = min(u, 0), from 10^6 draws.
function N = negative_target(R, nu)
randn('state', 2);
rand('state', 2);
u = randn(1e6, size(R, 1)) * chol(R);
if ~isempty(nu)
  u = u .* repmat(sqrt((nu - 2) ./ (2 * randg(nu / 2, 1e6, 1))), 1, size(R, 1));
end
n = min(u, 0);
N = (n' * n) / size(n, 1);
end

args = argv();
addpath(args{1}, fileparts(mfilename('fullpath')));
N = str2double(args{2});
T = str2double(args{3});

R3 = [1 0.5 0.3; 0.5 1 0.4; 0.3 0.4 1];
off = 0.02 * (ones(3) - eye(3));
% K = 10: correlations 0.3 to 0.6, a one-factor structure.
load10 = linspace(0.55, 0.75, 10)';
R10 = load10 * load10';
R10(1:11:end) = 1;
% name, K, options for mvolfit, truth: mu, omega, A, B (K x K), R, dcc [a b], nu
sets = {
  'K=3 ccc normal', 3, {}, struct('mu', [0.05 0.03 0.04], 'omega', [0.02 0.03 0.01], 'A', diag([0.08 0.06 0.05]), ...
                                  'B', diag([0.9 0.9 0.93]), 'R', R3, 'dcc', [], 'nu', []);
  'K=3 dcc t', 3, {'Correlation', 'dynamic', 'Dist', 't'}, ...
      struct('mu', [0.05 0.03 0.04], 'omega', [0.02 0.03 0.01], 'A', diag([0.08 0.06 0.05]), ...
             'B', diag([0.9 0.9 0.93]), 'R', R3, 'dcc', [0.03 0.95], 'nu', 8);
  'K=3 ccc spillover', 3, {'Spillover', true}, ...
      struct('mu', [0.05 0.03 0.04], 'omega', [0.02 0.03 0.01], 'A', 0.05 * eye(3) + off, ...
             'B', 0.85 * eye(3) + off, 'R', R3, 'dcc', [], 'nu', []);
  'K=3 adcc t', 3, {'Correlation', 'dynamic', 'Asymmetric', true, 'Dist', 't'}, ...
      struct('mu', [0.05 0.03 0.04], 'omega', [0.02 0.03 0.01], 'A', diag([0.08 0.06 0.05]), ...
             'B', diag([0.9 0.9 0.93]), 'R', R3, 'dcc', [0.02 0.93 0.04], 'nu', 8);
  'K=10 dcc normal, two-step', 10, {'Correlation', 'dynamic', 'Method', 'twostep'}, ...
      struct('mu', 0.03 * ones(1, 10), 'omega', 0.02 * ones(1, 10), 'A', 0.06 * eye(10), 'B', 0.92 * eye(10), ...
             'R', R10, 'dcc', [0.02 0.96], 'nu', []);
  'K=3 dcc t, composite of all pairs', 3, {'Correlation', 'dynamic', 'Dist', 't', 'Composite', 'all'}, ...
      struct('mu', [0.05 0.03 0.04], 'omega', [0.02 0.03 0.01], 'A', diag([0.08 0.06 0.05]), ...
             'B', diag([0.9 0.9 0.93]), 'R', R3, 'dcc', [0.03 0.95], 'nu', 8);
  'K=10 dcc normal, composite of adjacent pairs', 10, {'Correlation', 'dynamic', 'Composite', 'adjacent'}, ...
      struct('mu', 0.03 * ones(1, 10), 'omega', 0.02 * ones(1, 10), 'A', 0.06 * eye(10), 'B', 0.92 * eye(10), ...
             'R', R10, 'dcc', [0.02 0.96], 'nu', []);
  'K=3 dcc normal, lagged-R recursion', 3, {'Correlation', 'dynamic', 'Recursion', 'R'}, ...
      struct('mu', [0.05 0.03 0.04], 'omega', [0.02 0.03 0.01], 'A', diag([0.08 0.06 0.05]), ...
             'B', diag([0.9 0.9 0.93]), 'R', R3, 'dcc', [0.03 0.95], 'nu', []);
};
pick = 1:size(sets, 1);
if numel(args) > 3
  pick = str2double(strsplit(args{4}, ','));
end
least = NaN;
if numel(args) > 4
  least = str2double(args{5});
end
workers = nproc();
if numel(args) > 5
  workers = str2double(args{6});
end
pkg('load', 'parallel');
failed = 0;

printf('| set | parameter | true | Hessian | robust | on a bound | fits used |\n|---|---|---|---|---|---|---|\n');
lm = zeros(size(sets, 1), 2);
for s = pick
  [name, K, opts, truth] = deal(sets{s, :});
  spill = any(strcmp(opts, 'Spillover'));
  asymmetric = any(strcmp(opts, 'Asymmetric'));
  recursion = 'Q';
  if any(strcmp(opts, 'Recursion'))
    recursion = opts{find(strcmp(opts, 'Recursion')) + 1};
  end
  dynamic = ~isempty(truth.dcc);
  correlation = 'constant';
  if dynamic
    correlation = 'dynamic';
  end
  dist = 'normal';
  if ~isempty(truth.nu)
    dist = 't';
  end
  % The engine's parameters and the reported ones (rho for the correlation).
  L = mv_layout_of(K, spill, correlation, dist, asymmetric, recursion);
  [theta, reported] = parameters_of(truth, L, K, spill, dynamic);
  % The unconditional state.
  hbar = (eye(K) - truth.A - truth.B) \ truth.omega(:);
  past = [hbar', hbar'];
  upast = []; Qpast = []; Qbar = [];
  if dynamic
    upast = zeros(1, K);
    Qpast = truth.R;
    Qbar = truth.R;
    if asymmetric
      Qbar = [truth.R, negative_target(truth.R, truth.nu)];
    end
  end
  started = tic;
  rows = parcellfun(workers, @(i) mv_coverage_series(7919 * s + i, L, theta, T, past, upast, Qpast, Qbar, opts, reported, K, ...
                                             correlation, spill), num2cell(1:N), 'UniformOutput', false, ...
                    'VerboseLevel', 0);
  rows = cell2mat(rows(:));
  rows = rows(isfinite(rows(:, 1)), :);  % the fits that converged
  used = size(rows, 1);
  n = numel(reported);
  hits = reshape(sum(rows(:, 1:3 * n), 1), n, 3)';
  rejected = sum(rows(:, 3 * n + 1)) + 1i * sum(rows(:, 3 * n + 2));
  for j = 1:numel(reported)
    printf('| %s | %s | %.4g | %.1f%% | %.1f%% | %.1f%% | %d of %d |\n', name, L.names{j}, reported(j), ...
           100 * hits(1, j) / used, 100 * hits(2, j) / used, 100 * hits(3, j) / used, used, N);
  end
  failed = failed + any(100 * hits(1, :) / used < least) + (used < N / 2);
  lm(s, :) = [real(rejected), imag(rejected)] / max(used, 1);
  fprintf(stderr, '%s: %.0f s\n', name, toc(started));
end
printf('\n| set | LM rejects at 5%% | robust LM rejects at 5%% |\n|---|---|---|\n');
for s = pick
  if sets{s, 2} <= 3 && isempty(sets{s, 4}.dcc)
    printf('| %s | %.1f%% | %.1f%% |\n', sets{s, 1}, 100 * lm(s, 1), 100 * lm(s, 2));
  end
end
exit(failed > 0);
