function [series, names] = batch_csv(file, delimiter, decimal)
% The series of a CSV universe, read strictly: a header row of names (in
% double quotes where they hold the separator), then a row per date with a
% field per series.  Every field is a number, or empty, NaN or NA for a
% missing value; anything else is refused with the file, row and column.
% delimiter (',', ';' or tab) and decimal ('.' or ',') are detected where
% empty: the separator as the header's most frequent of the three outside
% quotes, the decimal comma where the separator is not a comma and a field
% reads as digits, a comma and digits.

text = fileread(file);
if numel(text) >= 3 && isequal(double(text(1:3)), [239 187 191])
  text = text(4:end);  % a UTF-8 byte order mark
end
rows = regexp(text, '\r?\n', 'split');
while ~isempty(rows) && isempty(strtrim(rows{end}))
  rows(end) = [];
end
if isempty(rows)
  error('vol:volbatch:universe', 'volbatch: %s is empty: a CSV universe starts with a header row of series names.', file);
end
if isempty(delimiter)
  delimiter = detect_delimiter(rows{1});
end
head = split_quoted(rows{1}, delimiter);
names = strtrim(regexprep(strtrim(head), '^"(.*)"$', '$1'));
C = numel(names);
for c = 1:C
  if isempty(names{c})
    error('vol:volbatch:universe', 'volbatch: %s: column %d of the header row has no name.', file, c);
  end
  if any(strcmp(names{c}, names(1:c - 1)))
    error('vol:volbatch:universe', 'volbatch: %s: the header row names %s twice (columns %d and %d).', file, ...
          names{c}, find(strcmp(names{c}, names), 1), c);
  end
end
data = rows(2:end);
if isempty(data)
  error('vol:volbatch:universe', 'volbatch: %s has a header row and no data.', file);
end
fields = regexp(data, regexptranslate('escape', delimiter), 'split');
counts = cellfun(@numel, fields);
wrong = find(counts ~= C, 1);
if ~isempty(wrong)
  error('vol:volbatch:universe', 'volbatch: %s, row %d: %d fields where the header names %d columns.', file, ...
        wrong + 1, counts(wrong), C);
end
cells = reshape([fields{:}], C, [])';
cells = regexprep(strtrim(cells), '^"(.*)"$', '$1');
missing = cellfun(@isempty, cells) | strcmpi(cells, 'nan') | strcmpi(cells, 'na');
if isempty(decimal)
  decimal = '.';
  if ~strcmp(delimiter, ',') && any(~cellfun(@isempty, regexp(cells(~missing), '^[+-]?\d*,\d+([eE][+-]?\d+)?$', 'once')))
    decimal = ',';
  end
end
if strcmp(decimal, ',')
  if strcmp(delimiter, ',')
    error('vol:volbatch:universe', 'volbatch: %s: the separator and the decimal mark cannot both be commas.', file);
  end
  cells = strrep(cells, ',', '.');
end
number = ~cellfun(@isempty, regexp(cells, '^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$', 'once'));
bad = find(~missing & ~number, 1);
if ~isempty(bad)
  [r, c] = ind2sub(size(cells), bad);
  shown = data{r};
  parts = fields{r};
  error('vol:volbatch:universe', ['volbatch: %s, row %d, column %d (%s): ''%s'' is not a number (an empty field, ', ...
                              'NaN or NA is a missing value; the separator is ''%s'' and the decimal mark ''%s'').'], ...
        file, r + 1, c, names{c}, strtrim(parts{c}), separator_name(delimiter), decimal);
end
values = str2double(cells);
values(missing) = NaN;
series = num2cell(values, 1);
end

function d = detect_delimiter(line)
unquoted = regexprep(line, '"[^"]*"', '');
candidates = {',', ';', sprintf('\t')};
counts = cellfun(@(c) sum(unquoted == c), candidates);
[most, k] = max(counts);
d = ',';
if most > 0
  d = candidates{k};
end
end

% The fields of a line, a separator inside double quotes kept.
function parts = split_quoted(line, delimiter)
parts = {};
field = '';
quoted = false;
for ch = line
  if ch == '"'
    quoted = ~quoted;
    field(end + 1) = ch;
  elseif ch == delimiter && ~quoted
    parts{end + 1} = field;
    field = '';
  else
    field(end + 1) = ch;
  end
end
parts{end + 1} = field;
end

function s = separator_name(d)
s = d;
if d == sprintf('\t')
  s = '\t';
end
end
