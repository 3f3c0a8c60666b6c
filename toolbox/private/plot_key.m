function key = plot_key(ax, handles, labels)
% A key naming each of the lines (or filled bands) in handles, drawn in
% its own invisible axes in the margin to the right of ax: it never
% covers the data, and the panels keep their width whatever their keys
% hold.  Long keys run over several columns.

pos = get(ax, 'Position');
n = numel(handles);
row = 0.03;
rows = max(1, min(n, floor(max(pos(4), 0.12) / row)));
columns = ceil(n / rows);
rows = ceil(n / columns);
height = rows * row;
width = 0.2;
key = axes('Parent', get(ax, 'Parent'), 'Position', [0.79, pos(2) + pos(4) - height, width, height], ...
           'XLim', [0 columns], 'YLim', [0 rows], 'YDir', 'reverse', 'Visible', 'off');
for i = 1:n
  x = floor((i - 1) / rows);
  y = mod(i - 1, rows) + 0.5;
  h = handles(i);
  if strcmp(get(h, 'Type'), 'patch')
    patch([x + 0.02, x + 0.2, x + 0.2, x + 0.02], [y - 0.3, y - 0.3, y + 0.3, y + 0.3], get(h, 'FaceColor'), ...
          'EdgeColor', 'none', 'Parent', key);
  else
    line([x + 0.02, x + 0.2], [y, y], 'Color', get(h, 'Color'), 'LineStyle', get(h, 'LineStyle'), ...
         'LineWidth', get(h, 'LineWidth'), 'Parent', key);
    if ~strcmp(get(h, 'Marker'), 'none')
      line(x + 0.11, y, 'Color', get(h, 'Color'), 'Marker', get(h, 'Marker'), 'LineStyle', 'none', 'Parent', key);
    end
  end
  text(x + 0.25, y, labels{i}, 'Parent', key, 'FontSize', 8 - (columns > 1), 'Interpreter', 'none', ...
       'VerticalAlignment', 'middle');
end
end
