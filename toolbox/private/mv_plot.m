function mv_plot(parent, x, dates, pairs, at)
% VOLPLOT of MVOLFIT's fits and of their forecasts.
%   A fit: each series' conditional volatility, and the correlations of
%   the given pairs over time (rows [i j]; default the first three pairs),
%   or, with `at` an observation, the correlation matrix there as a heat
%   map.  A forecast: each series' and the portfolio's volatility by
%   horizon, and the portfolio's VaR and ES by horizon.

if isfield(x, 'horizon')
  forecast_panels(parent, x);
  return
end
fit = x;
T = size(fit.h, 1);
t = (1:T)';
if ~isempty(dates)
  t = dates;
end
K = fit.K;
ax = subplot(2, 1, 1, 'Parent', parent);
plot(ax, t, sqrt(fit.h));
legend(ax, arrayfun(@(k) sprintf('series %d', k), 1:K, 'UniformOutput', false), 'Location', 'eastoutside');
ylabel(ax, 'volatility');
title(ax, sprintf('%d series, %s correlation, %s errors', K, fit.correlation, fit.dist));
ax = subplot(2, 1, 2, 'Parent', parent);
if ~isempty(at)
  R = fit.R;
  if strcmp(fit.correlation, 'dynamic')
    R = fit.Rt(:, :, at);
  end
  imagesc(ax, R, [-1 1]);
  colorbar(ax);
  axis(ax, 'square');
  title(ax, sprintf('correlation at observation %d', at));
  return
end
if isempty(pairs)
  [j, i] = meshgrid(1:K, 1:K);
  keep = i > j;
  pairs = [i(keep), j(keep)];
  pairs = pairs(1:min(3, end), :);
end
rho = zeros(T, size(pairs, 1));
for p = 1:size(pairs, 1)
  if strcmp(fit.correlation, 'dynamic')
    rho(:, p) = squeeze(fit.Rt(pairs(p, 1), pairs(p, 2), :));
  else
    rho(:, p) = fit.R(pairs(p, 1), pairs(p, 2));
  end
end
plot(ax, t, rho);
legend(ax, arrayfun(@(p) sprintf('rho(%d,%d)', pairs(p, 1), pairs(p, 2)), 1:size(pairs, 1), 'UniformOutput', false), ...
       'Location', 'eastoutside');
ylabel(ax, 'correlation');
end

function forecast_panels(parent, f)
ax = subplot(2, 1, 1, 'Parent', parent);
plot(ax, f.horizon, [f.volatility, f.portfolio.volatility]);
legend(ax, [arrayfun(@(k) sprintf('series %d', k), 1:f.K, 'UniformOutput', false), {'portfolio'}], 'Location', 'eastoutside');
ylabel(ax, 'volatility');
title(ax, sprintf('Forecasts from observation %d', f.origin));
ax = subplot(2, 1, 2, 'Parent', parent);
plot(ax, f.horizon, f.portfolio.VaR, '-', f.horizon, f.portfolio.ES, '--');
names = [arrayfun(@(a) sprintf('VaR %g%%', 100 * a), f.levels, 'UniformOutput', false), ...
         arrayfun(@(a) sprintf('ES %g%%', 100 * a), f.levels, 'UniformOutput', false)];
legend(ax, names, 'Location', 'eastoutside');
xlabel(ax, 'horizon');
ylabel(ax, 'portfolio return');
end
