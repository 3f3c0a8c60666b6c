% Whether the Monte Carlo standard errors volforecast reports are honest:
% the forecasts of a GARCH-t fit of DEM/GBP and of a DCC-t fit of the four
% European indices (an equally weighted portfolio) made again with N seeds
% at the default number of paths; for each simulated quantity (the VaR and
% ES of the one-period and of the cumulative return at each level, the
% portfolio's VaR and ES, each correlation) at horizons 2, 5 and H, the
% spread of its value over the seeds against the mean of its reported
% standard error.  A ratio near 1 is honest.  Prints markdown tables.
%
%   octave-cli mc_se.m <module dir> <dem-gbp-returns.csv> <eu-stock-markets.csv> [N [H [workers]]]
args = argv();
addpath(args{1}, fileparts(mfilename('fullpath')));
N = 50;
if numel(args) > 3
  N = str2double(args{4});
end
H = 10;
if numel(args) > 4
  H = str2double(args{5});
end
workers = nproc();
if numel(args) > 5
  workers = str2double(args{6});
end
y = dlmread(args{2}, ',', 1, 0);
fit = volfit(y, 'garch', 'Dist', 't', 'Progress', false);
P = dlmread(args{3}, ',', 1, 0);
Y = 100 * diff(log(P(:, 2:5)));
mfit = mvolfit(Y, 'Correlation', 'dynamic', 'Dist', 't', 'Progress', false);
w = ones(4, 1) / 4;
pkg('load', 'parallel');
started = tic;
rows = parcellfun(workers, @(s) mc_se_series(s, fit, H, mfit, w), num2cell(1:N), 'UniformOutput', false, ...
                  'VerboseLevel', 0);
rows = cell2mat(rows(:));
m = size(rows, 2) / 2;
spread = std(rows(:, 1:m), 0, 1);
reported = mean(rows(:, m + 1:end), 1);
ratio = spread ./ reported;
f = volforecast(fit, H, 'Seed', 1);
levels = f.levels;
L = numel(levels);
at = [2 5 H];
printf('%d seeds, horizons %s, %.0f s; the spread over seeds / the reported standard error:\n\n', N, mat2str(at), toc(started));
names = {'VaR', 'ES', 'cumulative VaR', 'cumulative ES'};
printf('| GARCH-t, DEM/GBP | level |%s\n|---|---|%s\n', sprintf(' h = %d |', at), repmat('---|', 1, numel(at)));
for q = 1:4
  for l = 1:L
    place = (q - 1) * H * L + (l - 1) * H + at;
    printf('| %s | %g |%s\n', names{q}, levels(l), sprintf(' %.2f |', ratio(place)));
  end
end
base = 4 * H * L;
printf('\n| DCC-t, four indices, equal weights | level |%s\n|---|---|%s\n', sprintf(' h = %d |', at), ...
       repmat('---|', 1, numel(at)));
for q = 1:2
  for l = 1:L
    place = base + (q - 1) * H * L + (l - 1) * H + at;
    printf('| portfolio %s | %g |%s\n', names{q}, levels(l), sprintf(' %.2f |', ratio(place)));
  end
end
base = base + 2 * H * L;
K = 4;
[i, j] = find(tril(true(K), -1));
printf('\n| correlation |%s\n|---|%s\n', sprintf(' h = %d |', at), repmat('---|', 1, numel(at)));
for p = 1:numel(i)
  place = base + i(p) + (j(p) - 1) * K + (at - 1) * K * K;
  printf('| (%d,%d) |%s\n', i(p), j(p), sprintf(' %.2f |', ratio(place)));
end
