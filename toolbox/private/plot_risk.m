function plot_risk(ax, k, dates, levels, VaR, ES, cumulative)
% A forecast's VaR (solid) and ES (dotted) by horizon at each level, a
% colour per level, with the cumulative return's VaR (dashed) where it is
% given; their key, and the x-axis (horizons, or dates).

colors = plot_colors(numel(levels));
hold(ax, 'on');
handles = [];
labels = {};
for l = 1:numel(levels)
  level = sprintf('%g%%', 100 * levels(l));
  handles(end + 1) = plot(ax, k, VaR(:, l), '-', 'Color', colors(l, :), 'LineWidth', 1.5);
  handles(end + 1) = plot(ax, k, ES(:, l), ':', 'Color', colors(l, :));
  labels = [labels, {['VaR ' level], ['ES ' level]}];
  if ~isempty(cumulative)
    handles(end + 1) = plot(ax, k, cumulative(:, l), '--', 'Color', colors(l, :));
    labels{end + 1} = ['cumulative VaR ' level];
  end
end
hold(ax, 'off');
plot_key(ax, handles, labels);
plot_time(ax, k, dates);
if isempty(dates)
  xlabel(ax, 'horizon');
end
end
