function value = batch_safe(kind, value, what)
% What a batch passes to a shell or to Slurm, checked in one place.
%
%   dir = batch_safe('dir', dir, what)        an absolute directory (a relative
%                                             one is taken from the current one)
%   cmd = batch_safe('command', cmd, what)    a command name or an absolute path
%   opt = batch_safe('sbatch', opt, what)     one of the sbatch options a batch needs
%
% Directories and commands are made of letters, digits and . _ / + - only
% (no blank, quote, shell sign or control character anywhere); sbatch
% options are '--name=value' with a name from the list below and a value
% of letters, digits and . _ : , + @ -.  Anything else is refused with a
% sentence that names it.

switch kind
  case 'dir'
    if ~ischar(value) || isempty(value) || size(value, 1) ~= 1
      error('vol:volbatch:path', 'volbatch: %s must be a directory name (text).', what);
    end
    plain(value, what);
    if value(1) ~= '/'
      value = fullfile(pwd(), value);
      plain(value, [what, ' (taken from the current directory)']);
    end
    if any(strcmp(strsplit(value, '/'), '..'))
      error('vol:volbatch:path', 'volbatch: %s (%s) must not go up through ''..''.', what, value);
    end
    while numel(value) > 1 && value(end) == '/'
      value(end) = [];
    end
  case 'command'
    if ~ischar(value) || isempty(value) || size(value, 1) ~= 1
      error('vol:volbatch:path', 'volbatch: %s must be a command name or an absolute path (text).', what);
    end
    plain(value, what);
    if value(1) ~= '/' && any(value == '/')
      error('vol:volbatch:path', 'volbatch: %s (%s) must be a command name or an absolute path.', what, value);
    end
    if value(1) == '-'
      error('vol:volbatch:path', 'volbatch: %s (%s) must not start with ''-''.', what, value);
    end
  case 'sbatch'
    names = {'time', 'time-min', 'mem', 'mem-per-cpu', 'partition', 'account', 'qos', 'cpus-per-task', ...
             'job-name', 'mail-type', 'mail-user', 'nice', 'comment'};
    if ~ischar(value) || size(value, 1) ~= 1
      error('vol:volbatch:options', 'volbatch: Sbatch options must be text, ''--name=value''.');
    end
    name = regexp(value, '^--([a-z-]+)=', 'tokens', 'once');
    if isempty(name) || ~any(strcmp(name{1}, names))
      error('vol:volbatch:options', ['volbatch: the Sbatch option %s is not one volbatch passes on: it takes ', ...
                                 '''--name=value'' with the name one of %s (the shards'' count at a time is ', ...
                                 'the option ''Throttle'').'], printable(value), strjoin(names, ', '));
    end
    setting = value(numel(name{1}) + 4:end);
    allowed = ['A':'Z', 'a':'z', '0':'9', '._:,+@-'];
    if isempty(setting) || ~all(ismember(setting, allowed))
      error('vol:volbatch:options', ['volbatch: the Sbatch option %s has a value with characters other than ', ...
                                 'letters, digits and . _ : , + @ -.'], printable(value));
    end
end
end

% Letters, digits and . _ / + - only: nothing a shell reads as syntax.
function plain(value, what)
allowed = ['A':'Z', 'a':'z', '0':'9', '._/+-'];
if ~all(ismember(value, allowed))
  error('vol:volbatch:path', ['volbatch: %s (%s) goes into a shell command: it must be made of letters, digits ', ...
                          'and . _ / + - only.'], what, printable(value));
end
end

% The text with its control characters shown as escapes, for a message.
function s = printable(value)
s = value;
if ~ischar(s)
  s = '(not text)';
  return
end
s = regexprep(s, '\n', '\\n');
s = regexprep(s, '\r', '\\r');
s = regexprep(s, '\t', '\\t');
s(double(s) < 32) = '?';
end
