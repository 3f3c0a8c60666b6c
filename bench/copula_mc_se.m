% The Monte Carlo standard errors of a copula fit's forecasts: a t copula
% (DCC) over GJR-sstd margins of three European indices forecast 50 times
% with different seeds; the spread of each horizon's portfolio VaR and ES
% over the seeds against the mean standard error they report.  Prints a
% markdown table (the ratio 1 where the reported errors are honest).
%
%   octave-cli copula_mc_se.m <module dir> <eu-stock-markets.csv> [paths]
args = argv();
addpath(args{1});
paths = 2000;
if numel(args) > 2
  paths = str2double(args{3});
end
P = dlmread(args{2}, ',', 1, 0);
Y = 100 * diff(log(P(:, 2:4)));
fit = mvolfit(Y, 'Correlation', 'dynamic', 'Copula', 't', 'Margins', {'gjr', 'Dist', 'sstd'});
H = 3;
seeds = 50;
[V, E, Vs, Es] = deal(zeros(H, 2, seeds));
for s = 1:seeds
  f = volforecast(fit, H, 'Paths', paths, 'Seed', s);
  V(:, :, s) = f.portfolio.VaR;
  E(:, :, s) = f.portfolio.ES;
  Vs(:, :, s) = f.portfolio.VaR_se;
  Es(:, :, s) = f.portfolio.ES_se;
end
printf('| horizon | VaR 1%% spread / s.e. | VaR 5%% | ES 1%% | ES 5%% |\n|---|---|---|---|---|\n');
rv = std(V, 0, 3) ./ mean(Vs, 3);
re = std(E, 0, 3) ./ mean(Es, 3);
for h = 1:H
  printf('| %d | %.2f | %.2f | %.2f | %.2f |\n', h, rv(h, 1), rv(h, 2), re(h, 1), re(h, 2));
end
printf('\n(%d seeds of %d paths each; the relative standard error of a spread of %d seeds is about %.0f%%)\n', ...
       seeds, paths, seeds, 100 / sqrt(2 * (seeds - 1)));
