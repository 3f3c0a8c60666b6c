% The size of mvoltest's tests: N sets of K series of T observations
% simulated without spillovers and with a constant correlation (a seed a
% set), each fitted jointly; 'lm': the share on which each LM form of no
% spillovers rejects at 5%; 'lr': the share on which the likelihood-ratio
% test of the constant against the dynamic correlation rejects (both
% models fitted; by its default p-value and the chi-square law), and the
% share where its statistic is 0.  With chi-square p-values and, with
% B > 0, by the parametric bootstrap of B replicates ('Bootstrap'); 'diag':
% the shares on which voldiag's portmanteau tests reject; 'cc': the
% regression test of constant correlation; on the
% designs named (comma-separated numbers, default all).  Prints a
% markdown table.  The sets run on as many workers as asked (default the
% machine's cores).
%
%   octave-cli mvoltest_size.m <module dir> <N> <T> [B] [designs] [workers] [lm|lr|diag|cc]
args = argv();
addpath(args{1}, fileparts(mfilename('fullpath')));
N = str2double(args{2});
T = str2double(args{3});
B = 0;
if numel(args) > 3
  B = str2double(args{4});
end
% name, K, errors simulated, mvolfit's options, dynamic correlation, spillovers simulated
designs = {
  'K = 2, constant correlation, normal', 2, 'normal', {}, false, 0;
  'K = 3, constant correlation, normal', 3, 'normal', {}, false, 0;
  'K = 3, constant correlation, t(6) fitted as t', 3, 't', {'Dist', 't'}, false, 0;
  'K = 3, constant correlation, t(6) fitted as normal', 3, 't', {}, false, 0;
  'K = 3, DCC, normal', 3, 'normal', {}, true, 0;
  'power: K = 3, DCC fitted as constant', 3, 'normal', {'Correlation', 'constant'}, true, 0;
  'power: K = 3, news spillovers 0.02 fitted without', 3, 'normal', {}, false, 0.02;
  'power: K = 3, news spillovers 0.04 fitted without', 3, 'normal', {}, false, 0.04;
  'K = 3, DCC, t(6) fitted as t, two-step', 3, 't', {'Dist', 't', 'Method', 'twostep'}, true, 0};
pick = 1:size(designs, 1);
if numel(args) > 4
  pick = str2double(strsplit(args{5}, ','));
end
workers = nproc();
if numel(args) > 5
  workers = str2double(args{6});
end
test = 'lm';
if numel(args) > 6
  test = args{7};
end
pkg('load', 'parallel');
started = tic;
if strcmp(test, 'lm')
  printf('| design | outer product, chi-square | robust, chi-square | outer product, bootstrap | robust, resampled (default) | sets used |\n|---|---|---|---|---|---|\n');
elseif strcmp(test, 'cc')
  printf('| design | constant correlation test, 5 lags | 1 lag | sets used |\n|---|---|---|---|\n');
elseif strcmp(test, 'diag')
  printf('| design |%s sets used |\n|---|%s---|\n', sprintf(' %s |', 'w, lag 1', 'w, 5', 'w, 10', 'w^2, lag 1', 'w^2, 5', ...
         'w^2, 10', 'w_i w_j, lag 1', 'w_i w_j, 5', 'w_i w_j, 10'), repmat('---|', 1, 9));
else
  printf('| design | LR, default | LR, chi-square | statistic 0 | LR, bootstrap | sets used |\n|---|---|---|---|---|---|\n');
end
for d = pick
  [name, K, dist, options, dynamic, spill] = designs{d, :};
  rows = parcellfun(workers, @(s) mvoltest_size_series(s, K, dist, options, dynamic, T, B, test, spill), num2cell(1:N), ...
                    'UniformOutput', false, 'VerboseLevel', 0);
  rows = cell2mat(rows(:));
  rows = rows(isfinite(rows(:, 2)), :);  % the fit converged (the outer product's LM is NaN at a two-step fit)
  share = 100 * mean(rows < 0.05, 1);
  share(all(isnan(rows), 1)) = NaN;
  boot = {'-', '-'};
  if B > 0
    boot = {sprintf('%.1f%%', share(3)), sprintf('%.1f%%', share(4))};
  end
  if strcmp(test, 'cc')
    printf('| %s | %.1f%% | %.1f%% | %d of %d |\n', name, share(1), share(2), size(rows, 1), N);
  elseif strcmp(test, 'diag')
    printf('| %s |%s %d of %d |\n', name, sprintf(' %.1f%% |', share), size(rows, 1), N);
  elseif strcmp(test, 'lm')
    op = '-';
    if isfinite(share(1))
      op = sprintf('%.1f%%', share(1));
    end
    printf('| %s | %s | %.1f%% | %s | %.1f%% | %d of %d |\n', name, op, share(2), boot{1}, share(4), size(rows, 1), N);
  else
    printf('| %s | %.1f%% | %.1f%% | %.1f%% | %s | %d of %d |\n', name, share(1), share(4), 100 * mean(rows(:, 2)), boot{1}, ...
           size(rows, 1), N);
  end
end
printf('\n(%d sets of %d observations a design, %d bootstrap replicates; %.0f s)\n', N, T, B, toc(started));
