function c = plot_colors(n)
% n distinct line colours: the usual seven for up to seven lines; beyond,
% n hues evenly spaced round the colour circle, neighbours alternately
% bright and dark, so that no two lines share a colour.

if n <= 7
  c = lines(n);
  return
end
k = (0:n - 1)';
c = hsv2rgb([k / n, 0.9 * ones(n, 1), 0.95 - 0.4 * mod(k, 2)]);
end
