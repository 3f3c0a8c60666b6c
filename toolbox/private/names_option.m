function names = names_option(value, n, label)
% The series' names given as 'Names': n names, a cell array of non-empty
% strings (or a string array), one per series.

if isa(value, 'string')
  value = cellstr(value);
end
if ~iscell(value) || numel(value) ~= n || ~all(cellfun(@(s) ischar(s) && ~isempty(s) && size(s, 1) == 1, value(:)))
  error(['vol:' label ':options'], '%s: Names must be %d non-empty strings in a cell array, one per series.', label, n);
end
names = value(:)';
end
