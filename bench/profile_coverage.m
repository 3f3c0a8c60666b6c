% The coverage of profile-likelihood intervals (VOLPROFILE) beside the
% Wald intervals (estimate +- 1.96 se): for the parameters whose Wald
% intervals cover least in bench/coverage.md (small news coefficients near
% their bound, the component model's long run, FIGARCH's memory), N
% series of 2,000 observations a set, the same series as bench/coverage.m
% simulates (its seeds), each fitted by volfit; the share of converged
% fits whose interval holds the true value.  Prints a markdown table.
%
%   octave-cli profile_coverage.m <module dir> <N> [workers] [sets]
args = argv();
addpath(args{1}, fileparts(mfilename('fullpath')));
N = str2double(args{2});
workers = nproc();
if numel(args) > 2
  workers = str2double(args{3});
end
% name, coverage.m's set number, model, errors, true parameters, those profiled
sets = {
  'gjr-normal', 3, 'gjr', 'normal', [0.05 0.02 0.04 0.08 0.9], [3 5];
  'aparch-normal', 9, 'aparch', 'normal', [0.05 0.02 0.06 0.05 0.9 1.5], [3 4];
  'nagarch-normal', 13, 'nagarch', 'normal', [0.05 0.02 0.07 0.85 0.8], 3;
  'igarch-normal', 22, 'igarch', 'normal', [0.05 0.02 0.08 0.92], 3;
  'cgarch-normal', 19, 'cgarch', 'normal', [0.05 0.004 0.08 0.6 0.98 0.04], [2 5 6];
  'figarch-normal', 24, 'figarch', 'normal', [0.05 0.02 0.3 0.5 0.4], [2 4 5]};
pick = 1:size(sets, 1);
if numel(args) > 3
  pick = str2double(strsplit(args{4}, ','));
end
pkg('load', 'parallel');
printf('| set | parameter | true | Wald | profile | fits used |\n|---|---|---|---|---|---|\n');
for s = pick
  [name, set, model, dist, theta, which] = deal(sets{s, :});
  started = tic;
  rows = parcellfun(workers, @(i) profile_coverage_series(i, set, model, dist, theta, which), num2cell(1:N), ...
                    'UniformOutput', false, 'VerboseLevel', 0);
  rows = cell2mat(rows(:));
  rows = rows(isfinite(rows(:, 1)), :);
  probe = volsimulate(struct('model', model, 'dist', dist, 'params', theta), 300, 1, 'Seed', 1, 'Start', 1);
  names = getfield(volfit(probe.y, model, 'Dist', dist, 'MaxEval', 1), 'names');
  for k = 1:numel(which)
    printf('| %s | %s | %g | %.1f%% | %.1f%% | %d of %d |\n', name, names{which(k)}, theta(which(k)), ...
           100 * mean(rows(:, 2 * k - 1)), 100 * mean(rows(:, 2 * k)), size(rows, 1), N);
  end
  fprintf(stderr, '%s: %.0f s\n', name, toc(started));
end
