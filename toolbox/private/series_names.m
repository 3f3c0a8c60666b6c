function names = series_names(x)
% The names of a multivariate fit's (or forecast's) series: its own, or
% series1, series2, ... for a result that has none.

if isfield(x, 'series') && iscell(x.series) && numel(x.series) == x.K
  names = x.series;
else
  names = arrayfun(@(k) sprintf('series%d', k), 1:x.K, 'UniformOutput', false);
end
end
