% The copula fits' standard errors on simulated series: for each set, N
% series of T days of K = 3 from known parameters (the copula's scores x
% by mvolpaths with unit variances, from the correlation's target with no
% news and 500 days of burn-in; each margin's shocks z = F^-1(G(x)), G
% the copula's margin's distribution function, F the margin's; each
% margin's GARCH(1,1) recursion by volsimulate, from its unconditional
% variance), each fitted by mvolfit with the copula and the margins'
% model; the share of 95% intervals (estimate +- 1.96 standard errors,
% the two-step sandwich) that hold the true value, parameter by
% parameter.  Prints a markdown table.
%
%   octave-cli copula_coverage.m <module dir> <N> <T> [workers]
1;

args = argv();
addpath(args{1}, fileparts(mfilename('fullpath')));
N = str2double(args{2});
T = str2double(args{3});
workers = nproc();
if numel(args) >= 4
  workers = str2double(args{4});
end
pkg load parallel

truth.margin = [0.05, 0.05, 0.08, 0.9, 8];  % mu, omega, alpha1, beta1, nu of every margin
truth.margin_nu = 8;
truth.R = [1 0.5 0.3; 0.5 1 0.4; 0.3 0.4 1];
truth.dcc = [0.03; 0.95];
truth.nu = 6;
sets = struct('name', {'t copula, constant', 't copula, DCC', 'Gaussian copula, DCC'}, ...
              'copula', {'t', 't', 'gaussian'}, 'correlation', {'constant', 'dynamic', 'dynamic'}, ...
              'joint', {'t', 't', 'normal'});
printf('| set | parameter | true | 95%% interval covers | fits |\n|---|---|---|---|---|\n');
for s = 1:numel(sets)
  set = sets(s);
  % The copula's engine layout and the parameters' names, from a fit.
  randn('state', 1);
  probe = mvolfit(randn(400, 3), 'Correlation', set.correlation, 'Copula', set.copula, 'Margins', {'garch', 'Dist', 't'}, ...
                  'SE', false, 'MaxEval', 1);
  L = probe.layout;
  nu = truth.nu * strcmp(set.copula, 't');
  if strcmp(set.correlation, 'dynamic')
    corr = truth.dcc;
    reported_corr = truth.dcc;
  else
    F = chol(truth.R)';
    C = F ./ repmat(diag(F), 1, 3);
    corr = C(tril(true(3), -1));
    reported_corr = truth.R(tril(true(3), -1));
  end
  theta = [ones(3, 1); zeros(6, 1); corr; nu(nu > 0)];
  truth.reported = [repmat(truth.margin(:), 3, 1); reported_corr; nu(nu > 0)];
  names = probe.names;
  n = numel(truth.reported);
  started = tic;
  rows = parcellfun(workers, @(i) copula_coverage_series(104729 * s + i, set, T, truth, L.setup, theta, n), num2cell(1:N), ...
                    'UniformOutput', false, 'VerboseLevel', 0);
  rows = cell2mat(rows(:));
  rows = rows(isfinite(rows(:, 1)), :);
  used = size(rows, 1);
  for j = 1:n
    printf('| %s | %s | %.4g | %.1f%% | %d of %d |\n', set.name, names{j}, truth.reported(j), 100 * mean(rows(:, j)), used, N);
  end
  fprintf(stderr, '%s: %.0f s\n', set.name, toc(started));
end
