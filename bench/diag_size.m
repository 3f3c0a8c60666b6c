% The size of voldiag's tests, and their power beside it: N series of T
% observations simulated from each design (a seed per series), each fitted
% by volfit and diagnosed with voldiag's defaults; the share of series on
% which each test rejects at 5%.  Under the null the fitted model is the
% one simulated (normal and t(6) errors); the power designs fit GARCH(1,1)
% to GJR series (the sign bias) and ARCH(1) to GARCH(1,1) series (ARCH
% left in z).  Prints a markdown table; with B > 0 a second one of the
% p-values by voldiag's parametric bootstrap of B replicates (the designs
% named by number, comma-separated, default all).  The series run on as
% many workers as asked (default the machine's cores).
%
%   octave-cli diag_size.m <module dir> <N> <T> [workers] [B] [designs]
args = argv();
addpath(args{1}, fileparts(mfilename('fullpath')));
N = str2double(args{2});
T = str2double(args{3});
workers = nproc();
if numel(args) > 3
  workers = str2double(args{4});
end
B = 0;
if numel(args) > 4
  B = str2double(args{5});
end
% name, simulated model, its errors, its parameters, fitted as, options
designs = {
  'GARCH, normal', 'garch', 'normal', [0.05 0.02 0.08 0.9], {'garch'}, {};
  'GARCH, t(6)', 'garch', 't', [0.05 0.02 0.08 0.9 6], {'garch'}, {'Dist', 't'};
  'GJR, t(6)', 'gjr', 't', [0.05 0.02 0.04 0.08 0.9 6], {'gjr'}, {'Dist', 't'};
  'EGARCH, normal', 'egarch', 'normal', [0.05 0 -0.05 0.15 0.97], {'egarch'}, {};
  'power: GJR fitted as GARCH', 'gjr', 'normal', [0.05 0.02 0.01 0.12 0.9], {'garch'}, {};
  'power: GARCH fitted as ARCH(1)', 'garch', 'normal', [0.05 0.02 0.08 0.9], {'garch', 'Q', 0}, {}};
tests = {'Ljung-Box z, lag 1', 'Ljung-Box z, lag 5', 'Ljung-Box z, lag 10', 'Ljung-Box z^2, lag 1 + P + Q', ...
         'Ljung-Box z^2, lag 5 + P + Q', 'Ljung-Box z^2, lag 10 + P + Q', 'ARCH-LM, 5 lags', 'ARCH-LM, 10 lags', ...
         'sign bias', 'negative size bias', 'positive size bias', 'sign bias, joint', 'stability, joint', ...
         'goodness of fit, 20 cells', 'goodness of fit, 30 cells', 'goodness of fit, 40 cells', ...
         'goodness of fit, chi-square law, 20 cells', 'goodness of fit, chi-square law, 30 cells', ...
         'goodness of fit, chi-square law, 40 cells'};
if numel(args) > 5
  designs = designs(str2double(strsplit(args{6}, ',')), :);
end
started = tic;
pkg('load', 'parallel');
share = zeros(numel(tests) * (1 + (B > 0)), size(designs, 1));
used = zeros(1, size(designs, 1));
for k = 1:size(designs, 1)
  [~, model, dist, theta, fitted, options] = designs{k, :};
  rows = parcellfun(workers, @(s) diag_size_series(s, model, dist, theta, fitted, options, T, B), num2cell(1:N), ...
                    'UniformOutput', false, 'VerboseLevel', 0);
  rows = cell2mat(rows(:));
  rows = rows(all(isfinite(rows), 2), :);
  used(k) = size(rows, 1);
  share(:, k) = 100 * mean(rows < 0.05, 1)';
end
printf('%d series of %d a design, rejections at 5%% (a share''s standard error under the null: %.1f points); %.0f s\n', ...
       N, T, 100 * sqrt(0.05 * 0.95 / N), toc(started));
for part = 1:1 + (B > 0)
  if part == 1
    printf('\nAsymptotic p-values:\n\n');
  else
    printf('\nBy the parametric bootstrap (''Bootstrap'', %d):\n\n', B);
  end
  printf('| test |%s\n|---|%s\n', sprintf(' %s |', designs{:, 1}), repmat('---|', 1, size(designs, 1)));
  for j = 1:numel(tests)
    printf('| %s |%s\n', tests{j}, sprintf(' %.1f%% |', share((part - 1) * numel(tests) + j, :)));
  end
  printf('| fits used |%s\n', sprintf(' %d |', used));
end
