% The size of mvoltest's LM tests of no volatility spillovers: N sets of K
% series of T observations simulated without spillovers (a seed a set),
% each fitted jointly without them, and the share on which each form
% rejects at 5%, with chi-square p-values and, with B > 0, by the
% parametric bootstrap of B replicates ('Bootstrap'; the designs named in
% the fifth argument, comma-separated numbers, default all).  Prints a
% markdown table.  The sets run on as many workers as asked (default the
% machine's cores).
%
%   octave-cli spillover_size.m <module dir> <N> <T> [B] [designs] [workers]
args = argv();
addpath(args{1}, fileparts(mfilename('fullpath')));
N = str2double(args{2});
T = str2double(args{3});
B = 0;
if numel(args) > 3
  B = str2double(args{4});
end
% name, K, errors simulated, mvolfit's options, dynamic correlation
designs = {
  'K = 2, constant correlation, normal', 2, 'normal', {}, false;
  'K = 3, constant correlation, normal', 3, 'normal', {}, false;
  'K = 3, constant correlation, t(6) fitted as t', 3, 't', {'Dist', 't'}, false;
  'K = 3, constant correlation, t(6) fitted as normal', 3, 't', {}, false;
  'K = 3, DCC, normal', 3, 'normal', {}, true};
pick = 1:size(designs, 1);
if numel(args) > 4
  pick = str2double(strsplit(args{5}, ','));
end
workers = nproc();
if numel(args) > 5
  workers = str2double(args{6});
end
pkg('load', 'parallel');
started = tic;
printf('| design | outer product | robust | outer product, bootstrap | robust, bootstrap | sets used |\n|---|---|---|---|---|---|\n');
for d = pick
  [name, K, dist, options, dynamic] = designs{d, :};
  rows = parcellfun(workers, @(s) spillover_size_series(s, K, dist, options, dynamic, T, B), num2cell(1:N), ...
                    'UniformOutput', false, 'VerboseLevel', 0);
  rows = cell2mat(rows(:));
  rows = rows(all(isfinite(rows(:, 1:2)), 2), :);
  share = 100 * mean(rows < 0.05, 1);
  boot = {'-', '-'};
  if B > 0
    boot = {sprintf('%.1f%%', share(3)), sprintf('%.1f%%', share(4))};
  end
  printf('| %s | %.1f%% | %.1f%% | %s | %s | %d of %d |\n', name, share(1), share(2), boot{:}, size(rows, 1), N);
end
printf('\n(%d sets of %d observations a design, %d bootstrap replicates; %.0f s)\n', N, T, B, toc(started));
