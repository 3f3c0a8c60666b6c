% The bootstrap's intervals against the truth: N series of T observations
% simulated from a known GARCH(1,1) with t errors (a seed per series),
% each fitted and bootstrapped (volforecast's 'Bootstrap', B refits); the
% share of series whose 95% interval for the VaR at 1% and 5% holds the
% true conditional VaR at horizons 1, 5 and 10 (the true parameters'
% one-period VaR from the series' last state: in closed form at horizon
% 1, beyond it from 10^6 paths).  Prints a markdown table.  The series
% run on the machine's cores where Octave's parallel package is there, or
% on as many workers as asked (each holds about 1.4 GB at its peak).
%
%   octave-cli bootstrap_coverage.m <module dir> <N> <T> <B> [workers]
args = argv();
addpath(args{1}, fileparts(mfilename('fullpath')));
N = str2double(args{2});
T = str2double(args{3});
B = str2double(args{4});
workers = nproc();
if numel(args) > 4
  workers = str2double(args{5});
end
truth = [0.02 0.02 0.08 0.9 8];
started = tic;
try
  pkg('load', 'parallel');
  rows = parcellfun(workers, @(s) bootstrap_coverage_series(s, truth, T, B), num2cell(1:N), 'UniformOutput', false, 'VerboseLevel', 0);
catch
  rows = arrayfun(@(s) bootstrap_coverage_series(s, truth, T, B), 1:N, 'UniformOutput', false);
end
rows = cell2mat(rows(:));
ok = all(isfinite(rows), 2);
share = mean(rows(ok, :), 1);
se = sqrt(share .* (1 - share) / sum(ok));
printf('GARCH(1,1)-t (mu, omega, alpha, beta, nu = %s), %d series of %d, %d refits each (%d fits did not converge); %.0f s\n\n', ...
       mat2str(truth), N, T, B, sum(~ok), toc(started));
printf('| level | horizon 1 | horizon 5 | horizon 10 |\n|---|---|---|---|\n');
levels = {'1%', '5%'};
for l = 1:2
  printf('| VaR %s |', levels{l});
  for k = 1:3
    printf(' %.1f%% (%.1f) |', 100 * share((l - 1) * 3 + k), 100 * se((l - 1) * 3 + k));
  end
  printf('\n');
end
