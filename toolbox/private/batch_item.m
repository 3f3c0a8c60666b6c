function r = batch_item(task, y)
% The task on one series, its error caught: leading NaN trimmed, NaN
% inside refused.
try
  if isstruct(y)  % a fit, for its forecasts
    r = task(y);
    r.error = '';
    return
  end
  if ~isnumeric(y) || ~isvector(y)
    error('vol:volbatch:data', 'the series must be a numeric vector.');
  end
  y = double(y(:));
  first = find(~isnan(y), 1);
  if isempty(first)
    error('vol:volbatch:data', 'the series holds no observation (all NaN).');
  end
  y = y(first:end);
  inside = find(isnan(y), 1);
  if ~isempty(inside)
    error('vol:volbatch:data', 'the series has NaN inside it, at observation %d (only NaN before the first is trimmed).', ...
          first + inside - 1);
  end
  r = task(y);
  r.error = '';
catch err
  r = struct('error', err.message);
end
end
