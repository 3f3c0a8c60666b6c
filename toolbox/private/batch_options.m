function [workers, show, rest] = batch_options(args, label)
% A batch's own options out of a call's name-value pairs: 'Parallel'
% (false: one process; true: every core; a number: that many workers) and
% 'Progress'; the other pairs are the task's.

workers = 1;
show = true;
rest = {};
for k = 1:2:numel(args) - 1
  name = args{k};
  value = args{k + 1};
  if ischar(name) && strcmpi(name, 'parallel')
    if islogical(value) && isscalar(value)
      workers = 1;
      if value
        workers = cores();
      end
    elseif isnumeric(value) && isscalar(value) && value >= 1 && value == round(value)
      workers = double(value);
    else
      error(['vol:' label ':options'], '%s: Parallel must be true, false or a number of workers.', label);
    end
  elseif ischar(name) && strcmpi(name, 'progress')
    show = flag_of(value, 'Progress', label);
  else
    rest = [rest, {name, value}];
  end
end
if mod(numel(args), 2) ~= 0
  rest = [rest, args(end)];
end
end
