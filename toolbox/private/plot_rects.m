function rects = plot_rects(weights)
% Positions of panels stacked top to bottom, their heights in proportion
% to weights: all with the same left edge and width (so that their time
% axes line up), a gap between them for one panel's tick labels and the
% next one's title, and the right-hand margin for their keys (PLOT_KEY).

left = 0.08;
width = 0.69;
top = 0.93;
bottom = 0.08;
gap = 0.13;
n = numel(weights);
h = (top - bottom - (n - 1) * gap) * weights(:) / sum(weights);
rects = zeros(n, 4);
y = top;
for k = 1:n
  y = y - h(k);
  rects(k, :) = [left, y, width, h(k)];
  y = y - gap;
end
end
