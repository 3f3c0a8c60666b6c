function [workers, show, rest, threads] = batch_options(args, label)
% A batch's own options out of a call's name-value pairs: 'Parallel'
% (false: one process; true: every core; a number: that many workers of
% Octave's parallel package), 'Threads' (the engine's threads: every core
% by default) and 'Progress'; the other pairs are the task's.

workers = 1;
threads = [];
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
  elseif ischar(name) && strcmpi(name, 'threads')
    if ~isnumeric(value) || ~isscalar(value) || ~(value >= 1) || value ~= round(value) || value > 1024
      error(['vol:' label ':options'], '%s: Threads must be a whole number of threads from 1 to 1024.', label);
    end
    threads = double(value);
  elseif ischar(name) && strcmpi(name, 'progress')
    show = flag_of(value, 'Progress', label);
  else
    rest = [rest, {name, value}];
  end
end
if mod(numel(args), 2) ~= 0
  rest = [rest, args(end)];
end
if workers > 1 && ~isempty(threads)
  error(['vol:' label ':options'], '%s: Parallel (processes) and Threads (the engine''s) are two ways to use the cores: give one.', label);
end
if isempty(threads)
  threads = cores();
end
end
