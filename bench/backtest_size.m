% The size of volbacktest's VaR tests, and their power beside it: N
% samples a design of n returns (250, 1,000 and 2,500 days) with unit
% variance, tested against the normal's 1% and 5% quantiles and expected
% shortfalls, at 5%: under the null the returns are normal (violations
% independent Bernoulli(alpha) days); the power design draws standardised
% t(4) returns (a normal VaR on heavier tails).  The share rejected by
% each test, with the Monte Carlo (or the ES test's bootstrap) p-values of
% R replicates and the asymptotic ones, and the multinomial test of both
% levels at once; a markdown table, binomial standard errors in brackets.
% The samples run on as many workers as asked (default the machine's
% cores).
%
%   octave-cli backtest_size.m <module dir> <N> <R> [workers]
args = argv();
addpath(args{1}, fileparts(mfilename('fullpath')));
N = str2double(args{2});
R = str2double(args{3});
workers = nproc();
if numel(args) > 3
  workers = str2double(args{4});
end
pkg('load', 'parallel');
alpha = [0.01 0.05];
designs = {'normal (null)', 'normal', []; 't(4) (power)', 't', 4};
tests = {'pof', 'ind', 'cc', 'tuff', 'duration', 'dq', 'es'};
K = numel(tests);
started = tic;
printf('%d samples a design, %d Monte Carlo replicates; rejections at 5%%\n\n', N, R);
printf('| days | returns | alpha | p-values |%s multinomial (1%% and 5%%) |\n|---|---|---|---|%s\n', ...
       sprintf(' %s |', tests{:}), repmat('---|', 1, K + 1));
for n = [250 1000 2500]
  for d = 1:size(designs, 1)
    rows = parcellfun(workers, @(s) backtest_size_series(s, n, designs{d, 2}, designs{d, 3}, alpha, R), ...
                      num2cell(1:N), 'UniformOutput', false, 'VerboseLevel', 0);
    rows = cell2mat(rows(:));
    kinds = {'Monte Carlo', 'asymptotic'};
    for l = 1:numel(alpha)
      for k = 1:2
        at = (l - 1) * 2 * K + (k - 1) * K + (1:K);
        printf('| %d | %s | %g | %s |%s%s\n', n, designs{d, 1}, alpha(l), kinds{k}, rejection_cells(rows(:, at), 0.05), ...
               rejection_cells(rows(:, end - 2 + k), 0.05));
      end
    end
  end
end
printf('\n(tuff counts the samples with a violation, the duration and ES tests those with two or more; %.0f s)\n', toc(started));
% The Mincer-Zarnowitz test of the variance forecasts: GARCH(1,1) returns
% against their own variances (the null) and against 1.3 times them.
started = tic;
printf('\nThe Mincer-Zarnowitz test: GARCH(1,1) returns against their variance forecasts, %d samples a design\n\n', N);
printf('| days | errors | forecasts | resampled ratios | forecast law | chi-square |\n|---|---|---|---|---|---|\n');
laws = {'normal', [], 'normal'; 't', 6, 't(6)'};
for n = [250 1000 2500]
  for d = 1:2
    for scale = [1 1.3]
      rows = parcellfun(workers, @(s) mz_size_series(s, n, laws{d, 1}, laws{d, 2}, scale, R), num2cell(1:N), ...
                        'UniformOutput', false, 'VerboseLevel', 0);
      kind = 'true (null)';
      if scale ~= 1
        kind = sprintf('%g times (power)', scale);
      end
      printf('| %d | %s | %s |%s\n', n, laws{d, 3}, kind, rejection_cells(cell2mat(rows(:)), 0.05));
    end
  end
end
printf('\n(%.0f s)\n', toc(started));
