% Simulation, rolling backtests and the bootstrap, timed in Octave:
% - volpaths per step (N paths of T) against the same model's filter
%   module per step on a series of N T values plus one draw per step (a
%   path of the model with no news and no lags: the draw and the call);
% - volroll's one-step GARCH(1,1)-t backtest, refitted at every window,
%   against fGarch's time per fit (measured in the same run) times the
%   number of windows;
% - volforecast with the Pascual-Romo-Ruiz bootstrap of B refits.
% Writes a Markdown table.
%
%   octave-cli forecast_speed.m <module dir> <dem-gbp-returns.csv> <peers' times> <paths> <windows> <B> [table.md]
1;

function s = timeit(fn, reps)
  t = zeros(reps, 1);
  for k = 1:reps
    tic;
    x = fn();
    t(k) = toc;
  end
  s = median(t);
end

args = argv();
addpath(args{1});
y = dlmread(args{2}, ',', 1, 0);
peers = textscan(fileread(args{3}), '%s %s %f');
N = str2double(args{4});
windows = str2double(args{5});
B = str2double(args{6});
T = 1000;
steps = T * N;
codes = volcodes();
at = codes.setup;
setup = @(model, dist, P, O, Q) [model, dist, 1, P, O, Q, 0, 0, 1, 0, 0, 0];
% model, its setup, parameters, and its filter's call on a series x of residuals
cases = {
  'GARCH(1,1), normal', setup(1, 0, 1, 0, 1), [0; 0.05; 0.1; 0.85], ...
      @(x) linvarfilter(x, [0.05; 0.1; 0.85], 1, 1, 1, 1, numel(x));
  'GARCH(1,1), t', setup(1, 1, 1, 0, 1), [0; 0.05; 0.1; 0.85; 6], ...
      @(x) linvarfilter(x, [0.05; 0.1; 0.85], 1, 1, 1, 1, numel(x));
  'GJR(1,1,1), t', setup(2, 1, 1, 1, 1), [0; 0.05; 0.05; 0.1; 0.85; 6], ...
      @(x) threshvarfilter(x .^ 2, (x .^ 2) .* (x < 0), [0.05; 0.05; 0.1; 0.85], 1, 1, 1, 1, 1, numel(x));
  'EGARCH(1,1,1), GED', setup(4, 2, 1, 1, 1), [0; 0; -0.05; 0.15; 0.97; 1.4], ...
      @(x) logvarfilter(x, [0; -0.05; 0.15; 0.97], 1, 1, 1, 1, 1, numel(x));
};
lines = {};
for k = 1:size(cases, 1)
  [name, s, theta, filter] = deal(cases{k, :});
  sim = timeit(@() volpaths(s, theta, [T, N, 0, 1, 0], 1, []), 5);
  x = volpaths(s, theta, [T, N, 0, 1, 0], 1, []);
  x = x(:);
  filt = timeit(@() filter(x), 5);
  % One draw a step: the model with no news and no lags (h = omega).
  bare = s;
  bare([at.P, at.O, at.Q]) = 0;
  shape = theta(end - (s(at.dist) > 0) + 1:end);
  draw = timeit(@() volpaths(bare, [0; 1; shape], [T, N, 0, 1, 0], 1, []), 5);
  ratio = sim / (filt + draw);
  lines{end + 1} = sprintf('| %s | %.1f | %.1f | %.1f | %.2f | <= 1.5 | %s |', name, 1e9 * sim / steps, ...
                           1e9 * filt / steps, 1e9 * draw / steps, ratio, ifelse(ratio <= 1.5, 'yes', 'no'));
end
% Rolling one-step backtest of a GARCH(1,1) with t errors, a refit per window.
w = numel(y) - windows;
tic;
r = volroll(y, 'garch', 'Window', w, 'RefitEvery', 1, 'Dist', 't', 'Progress', false);
roll = toc;
which = strcmp(peers{1}, 'garch-t') & strcmp(peers{2}, 'fGarch');
fgarch = windows * peers{3}(which);
% The bootstrap.
fit = volfit(y, 'garch', 'Dist', 't');
tic;
f = volforecast(fit, 10, 'Bootstrap', B, 'Progress', false);
boot = toc;
text = sprintf(['| simulation (%d paths of %d) | ns/step | filter ns/step | one draw ns/step | ratio | goal | met |\n' ...
                '|---|---|---|---|---|---|---|\n%s\n\n' ...
                '| rolling GARCH(1,1)-t backtest, DEM/GBP | windows | volroll s | fGarch s (its time per fit x windows) | faster by |\n' ...
                '|---|---|---|---|---|\n| a refit per window, %d-observation windows | %d | %.2f | %.2f | %.1fx |\n\n' ...
                '| bootstrap forecast, GARCH(1,1)-t on DEM/GBP, 10 horizons | B | seconds | refits used | goal | met |\n' ...
                '|---|---|---|---|---|---|\n| Pascual, Romo and Ruiz | %d | %.2f | %d | < 5 s at B = 500 | %s |\n'], ...
               N, T, strjoin(lines, "\n"), w, windows, roll, fgarch, fgarch / roll, B, boot, f.bootstrap, ...
               ifelse(B >= 500 && boot < 5, 'yes', ifelse(B >= 500, 'no', 'n/a')));
printf('%s', text);
if numel(args) >= 7
  out = fopen(args{7}, 'w');
  fprintf(out, '%s', text);
  fclose(out);
end
