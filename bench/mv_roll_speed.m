% The time of a rolling portfolio backtest of a multivariate model: DCC(1,1)
% with t errors on the four European indices, 500 one-day forecasts from
% moving windows of W days, refitted every E windows (each fit from the
% last), the equal-weight portfolio's VaR and ES backtested; and the same
% with a t copula (DCC) over GJR(1,1,1)-sstd margins, its VaR and ES from
% 10,000 paths an origin.  Prints markdown lines.
%
%   octave-cli mv_roll_speed.m <module dir> <eu-stock-markets.csv> [W] [E]
args = argv();
addpath(args{1});
P = dlmread(args{2}, ',', 1, 0);
Y = 100 * diff(log(P(:, 2:5)));
W = 1000;
E = 25;
if numel(args) > 2
  W = str2double(args{3});
end
if numel(args) > 3
  E = str2double(args{4});
end
Y = Y(1:W + 500, :);
models = {'DCC(1,1)-t', {'Dist', 't'}; 't copula DCC(1,1) over GJR-sstd margins', {'Copula', 't', 'Margins', {'gjr', 'Dist', 'sstd'}}};
for m = 1:size(models, 1)
  r = volroll(Y, 'mvolfit', 'Window', W, 'RefitEvery', E, 'Correlation', 'dynamic', models{m, 2}{:}, 'Progress', false);
  b = r.backtest;
  printf(['| rolling %s portfolio backtest, 4 indices, %d forecasts, windows of %d, refitted every %d ', ...
          '(%d fits, %d failed) | %.1f s | violations %d at 1%%, %d at 5%%; pof p %.3g, %.3g |\n'], models{m, 1}, numel(r.index), ...
         W, E, numel(r.fits), numel(r.failed), r.seconds, b(1).violations, b(2).violations, b(1).pof.pvalue, b(2).pof.pvalue);
end
