% volforecast against fGarch's predict: a GARCH(1,1) with normal errors
% on the DEM/GBP returns, evaluated at fGarch's estimates (fGarch's
% presample is volfit's default), gives fGarch's volatility forecasts for
% horizons 1 to 20 to 1e-8.
%
%   octave-cli test_predict.m <module dir> <dem-gbp-returns.csv> <fgarch_predict.R's output>
args = argv();
addpath(args{1});
y = dlmread(args{2}, ',', 1, 0);
lines = strsplit(strtrim(fileread(args{3})), "\n");
theta = str2double(strsplit(strtrim(lines{1})))';
sd = str2double(strsplit(strtrim(lines{2})))';
fit = volfit(y, 'garch', 'Start', theta, 'Optimise', false);
f = volforecast(fit, 20);
gap = max(abs(f.volatility - sd) ./ sd);
printf('fGarch predict, GARCH(1,1) on DEM/GBP: largest relative gap over 20 horizons %.3g (%s)\n', gap, f.method);
if ~(gap < 1e-8) || numel(sd) ~= 20
  printf('FAIL volforecast against fGarch''s predict: %g\n', gap);
  exit(1);
end
