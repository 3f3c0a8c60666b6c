function mv_plot(parent, x, dates, pairs, at)
% VOLPLOT of MVOLFIT's fits and of their forecasts.
%   A fit: each series' conditional volatility, and the correlations of
%   the given pairs over time (rows [i j]; default the first three pairs),
%   or, with `at` an observation, the correlation matrix there as a heat
%   map.  A forecast: each series' and the portfolio's volatility, the
%   pairs' correlations and the portfolio's VaR and ES, by horizon.
%   Series are named by their names, each in a colour of its own.

names = series_names(x);
K = x.K;
if isempty(pairs)
  [j, i] = meshgrid(1:K, 1:K);
  keep = i > j;
  pairs = [i(keep), j(keep)];
  pairs = pairs(1:min(3, end), :);
end
pair_names = arrayfun(@(p) sprintf('%s-%s', names{pairs(p, 1)}, names{pairs(p, 2)}), 1:size(pairs, 1), ...
                      'UniformOutput', false);
if isfield(x, 'horizon')
  forecast_panels(parent, x, dates, names, pairs, pair_names);
  return
end
fit = x;
T = size(fit.h, 1);
t = (1:T)';
if ~isempty(dates)
  t = dates;
end
rects = plot_rects([1 1]);
if ~isempty(at)
  rects = plot_rects([1 1.7]);  % the heat map the larger panel
end
ax = axes('Parent', parent, 'Position', rects(1, :), 'FontSize', 9);
colored(ax, t, sqrt(fit.h), names);
plot_time(ax, t, dates);
ylabel(ax, 'volatility');
title(ax, sprintf('%d series, %s correlation, %s errors: conditional volatility', K, fit.correlation, fit.dist), ...
      'FontSize', 10);
if ~isempty(at)
  R = fit.R;
  when = sprintf('observation %d', at);
  if ~isempty(dates)
    when = datestr(dates(at), 1);
  end
  if strcmp(fit.correlation, 'dynamic')
    R = fit.Rt(:, :, at);
  end
  % The series by number across, by number and name down.
  ax = axes('Parent', parent, 'Position', rects(2, :), 'FontSize', 8);
  imagesc(ax, R, [-1 1]);
  numbered = arrayfun(@(k) sprintf('%d %s', k, names{k}), 1:K, 'UniformOutput', false);
  set(ax, 'XTick', 1:K, 'YTick', 1:K, 'YTickLabel', numbered);
  axis(ax, 'image');
  colorbar(ax);
  title(ax, sprintf('Correlation at %s', when), 'FontSize', 10);
  return
end
rho = zeros(T, size(pairs, 1));
for p = 1:size(pairs, 1)
  if strcmp(fit.correlation, 'dynamic')
    rho(:, p) = squeeze(fit.Rt(pairs(p, 1), pairs(p, 2), :));
  else
    rho(:, p) = fit.R(pairs(p, 1), pairs(p, 2));
  end
end
ax = axes('Parent', parent, 'Position', rects(2, :), 'FontSize', 9);
colored(ax, t, rho, pair_names);
plot_time(ax, t, dates);
ylabel(ax, 'correlation');
title(ax, 'Conditional correlations', 'FontSize', 10);
end

% Lines of Y's columns in colours of their own, and their key.
function colored(ax, t, Y, labels)
colors = plot_colors(size(Y, 2));
hold(ax, 'on');
handles = zeros(1, size(Y, 2));
for k = 1:size(Y, 2)
  handles(k) = plot(ax, t, Y(:, k), 'Color', colors(k, :));
end
hold(ax, 'off');
plot_key(ax, handles, labels);
end

function forecast_panels(parent, f, dates, names, pairs, pair_names)
k = f.horizon;
if ~isempty(dates)
  k = dates;
end
rects = plot_rects([1 1 1]);
ax = axes('Parent', parent, 'Position', rects(1, :), 'FontSize', 9);
colored(ax, k, [f.volatility, f.portfolio.volatility], [names, {'portfolio'}]);
plot_time(ax, k, dates);
ylabel(ax, 'volatility');
title(ax, sprintf('Forecasts from observation %d: volatility', f.origin), 'FontSize', 10);
ax = axes('Parent', parent, 'Position', rects(2, :), 'FontSize', 9);
rho = zeros(numel(k), size(pairs, 1));
for p = 1:size(pairs, 1)
  rho(:, p) = squeeze(f.correlation(pairs(p, 1), pairs(p, 2), :));
end
colored(ax, k, rho, pair_names);
plot_time(ax, k, dates);
ylabel(ax, 'correlation');
title(ax, 'Correlation of the covariance forecast', 'FontSize', 10);
ax = axes('Parent', parent, 'Position', rects(3, :), 'FontSize', 9);
plot_risk(ax, k, dates, f.levels, f.portfolio.VaR, f.portfolio.ES, []);
ylabel(ax, 'portfolio return');
title(ax, 'The portfolio''s one-period VaR and ES', 'FontSize', 10);
end
