% Rolling backtests and the bootstrap, timed in Octave (the simulation
% per step is the module benchmarks' volpaths, against its floor):
% - volroll's one-step GARCH(1,1)-t backtest, refitted at every window,
%   against fGarch's time per fit (measured in the same run) times the
%   number of windows;
% - volforecast with the Pascual-Romo-Ruiz bootstrap of B refits.
% Writes a Markdown table.
%
%   octave-cli forecast_speed.m <module dir> <dem-gbp-returns.csv> <peers' times> <windows> <B> [table.md]

args = argv();
addpath(args{1});
y = dlmread(args{2}, ',', 1, 0);
peers = textscan(fileread(args{3}), '%s %s %f');
windows = str2double(args{4});
B = str2double(args{5});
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
text = sprintf(['| rolling GARCH(1,1)-t backtest, DEM/GBP | windows | volroll s | fGarch s (its time per fit x windows) | faster by |\n' ...
                '|---|---|---|---|---|\n| a refit per window, %d-observation windows | %d | %.2f | %.2f | %.1fx |\n\n' ...
                '| bootstrap forecast, GARCH(1,1)-t on DEM/GBP, 10 horizons | B | seconds | refits used | goal | met |\n' ...
                '|---|---|---|---|---|---|\n| Pascual, Romo and Ruiz | %d | %.2f | %d | < 5 s at B = 500 | %s |\n'], ...
               w, windows, roll, fgarch, fgarch / roll, B, boot, f.bootstrap, ...
               ifelse(B >= 500 && boot < 5, 'yes', ifelse(B >= 500, 'no', 'n/a')));
printf('%s', text);
if numel(args) >= 6
  out = fopen(args{6}, 'w');
  fprintf(out, '%s', text);
  fclose(out);
end
