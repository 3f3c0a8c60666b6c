function [series, names, batch] = series_of(y)
% The series of a batch: the columns of a T x N matrix (N > 1), the cells
% of a cell array (series of any lengths), or the variables of a table;
% with their names (the table's, else series1, series2, ...).  batch is
% false for a single series (a vector), which is left to the caller.

batch = true;
names = {};
if isa(y, 'table')
  names = y.Properties.VariableNames;
  series = cell(1, numel(names));
  for k = 1:numel(names)
    series{k} = y.(names{k});
  end
elseif iscell(y)
  series = y(:)';
elseif isnumeric(y) && ndims(y) == 2 && size(y, 1) > 1 && size(y, 2) > 1
  series = num2cell(y, 1);
else
  series = {};
  batch = false;
  return
end
if isempty(names)
  names = arrayfun(@(k) sprintf('series%d', k), 1:numel(series), 'UniformOutput', false);
end
end
