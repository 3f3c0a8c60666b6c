function out = volbatch(universe, varargin)
% VOLBATCH  Fit, forecast or roll a universe of series as shards: a Slurm job array, or local processes.
%
%   b = volbatch(universe, 'Name', value, ...)     split, write the job, run it
%   b = volbatch('merge', dir)                     merge the shards' results
%   b = volbatch('resubmit', dir, shards, ...)     run those shards again
%   volbatch('shard', dir, k)                      run shard k (the job's command)
%
%   universe is a list of files (a file name or a cell array of them):
%   CSV files with a header row of series names and a series per column
%   (empty fields or NaN before a series' first observation), or .mat
%   files whose numeric variables are series (a matrix: a series per
%   column, named var_1, var_2, ...); or the series themselves, as VOLFIT
%   takes many series (a T x N matrix, a cell array or a table).
%
%   VOLBATCH splits the series into shards, writes each shard's series to
%   the work directory with the job's settings and a job script for Slurm's
%   sbatch: one array task per shard, each an octave-cli process that runs
%   the task on its shard's series one by one and writes its results to a
%   file of its own (shard_K.result, Octave's binary format: the same bytes
%   whenever the shard runs again).  Merging collects the shards' results
%   in the universe's order into results.mat (MAT v7) and reports the
%   shards with no result, which 'resubmit' runs again alone.
%
%   Options (names are not case-sensitive):
%     'Task'     'fit' (default), 'forecast' (fit, then VOLFORECAST) or 'roll'
%                (VOLROLL)
%     'Model'    the model, as VOLFIT takes it (default 'garch')
%     'Options'  VOLFIT's options for every fit, a cell: {'Dist', 't', ...}
%     'Forecast' VOLFORECAST's horizon and options for 'forecast', a cell:
%                {H, 'Levels', ...} (default {10})
%     'Roll'     VOLROLL's options for 'roll', a cell: {'Window', 1000, ...}
%     'Shards'   the number of shards (default 4, at most the series')
%     'Dir'      the work directory (default a new one under tempdir); on a
%                cluster, a directory every node sees
%     'Run'      'slurm' (default): sbatch the job; 'local': run the shards
%                as processes on this machine (as many at a time as it has
%                cores); 'none': write the job and leave it
%     'Wait'     with 'slurm': true (default) waits for the job (sbatch
%                --wait) and merges; false returns after submitting
%     'Sbatch'   sbatch's options for the job, a cell of '--name=value'
%                strings (for example {'--time=02:00:00', '--mem=2G',
%                '--partition=batch'})
%     'Octave'   the Octave to run the shards (default 'octave-cli')
%   The work directory, the Octave command and these paths go into a shell
%   script: they must be made of letters, digits and . _ / + - only.
%
%   The result is a struct: dir, shards, series (the names), job (the
%   script), jobid (Slurm's), and after merging results (a struct array
%   in the universe's order, as VOLFIT, VOLFORECAST or VOLROLL give it on
%   many series, the time fields left out) and failed (the shards with
%   no result).
%
%   Example
%     b = volbatch('returns.csv', 'Task', 'fit', 'Model', 'gjr', 'Options', {'Dist', 't'}, ...
%                  'Shards', 8, 'Dir', '/shared/volbatch/run1', 'Sbatch', {'--time=00:30:00'});
%     b = volbatch('resubmit', b.dir, b.failed);   % where a shard failed
%     b = volbatch('local-example.csv', 'Run', 'local');
%
%   See also VOLFIT, VOLFORECAST, VOLROLL.

if nargin < 1
  error('volbatch:usage', 'volbatch: call volbatch(universe, ...), volbatch(''merge'', dir) or volbatch(''resubmit'', dir, shards).');
end
if ischar(universe) && any(strcmp(universe, {'shard', 'merge', 'resubmit', 'task'}))
  switch universe
    case 'task'
      % A worker's chunk of a batch on this machine's cores (see VOLFIT's
      % 'Parallel'): the parallel package calls a public function by name.
      [task, chunk, file] = deal(varargin{:});
      results = cellfun(@(y) batch_item(task, y), chunk, 'UniformOutput', false);
      save('-binary', file, 'results');
      out = file;
    case 'shard'
      run_shard(varargin{1}, varargin{2});
    case 'merge'
      out = merge(varargin{1});
    case 'resubmit'
      out = resubmit(varargin{:});
  end
  return
end

opts = struct('task', 'fit', 'model', 'garch', 'options', {{}}, 'forecast', {{10}}, 'roll', {{}}, 'shards', 4, ...
              'dir', '', 'run', 'slurm', 'wait', true, 'sbatch', {{}}, 'octave', 'octave-cli');
opts = read_options(opts, varargin);
[series, names] = read_universe(universe);
n = numel(series);
K = min(opts.shards, n);
if isempty(opts.dir)
  opts.dir = tempname();
end
safe_path(opts.dir, 'Dir');
safe_path(opts.octave, 'Octave');
[status, msg] = mkdir(opts.dir);
if ~status
  error('volbatch:dir', 'volbatch: cannot make the work directory %s: %s', opts.dir, msg);
end
% Contiguous shards, as even as they go.
edges = round(linspace(0, n, K + 1));
job = rmfield(opts, {'dir', 'run', 'wait', 'sbatch'});
job.shards = K;
job.names = names;
job.edges = edges;
save('-v7', fullfile(opts.dir, 'job.mat'), 'job');
for k = 1:K
  part = series(edges(k) + 1:edges(k + 1));
  labels = names(edges(k) + 1:edges(k + 1));
  save('-v7', fullfile(opts.dir, sprintf('shard_%d.mat', k)), 'part', 'labels');
end
script = write_script(opts, K);
out = struct('dir', opts.dir, 'shards', K, 'series', {names}, 'job', script, 'jobid', '', 'results', [], ...
             'failed', []);
out = launch(out, opts, 1:K);
end

% Run the shards given: on Slurm (waiting or not), as local processes, or not at all.
function out = launch(out, opts, shards)
list = sprintf('%d,', shards);
list = list(1:end - 1);
switch opts.run
  case 'none'
    return
  case 'local'
    workers = max(1, min(numel(shards), cores()));
    cmd = sprintf(['cd %s && echo %s | tr , ''\\n'' | xargs -P %d -I{} sh -c ', ...
                   '''SLURM_ARRAY_TASK_ID={} sh job.sh > shard_{}.log 2>&1'''], out.dir, list, workers);
    system(cmd);
  case 'slurm'
    wait = '';
    if opts.wait
      wait = ' --wait';
    end
    [status, text] = system(sprintf('cd %s && sbatch --parsable%s --array=%s job.sh', out.dir, wait, list));
    id = regexp(text, '^\s*(\d+)', 'tokens', 'once');
    if isempty(id)
      error('volbatch:sbatch', 'volbatch: sbatch did not take the job: %s', strtrim(text));
    end
    out.jobid = id{1};
    if ~opts.wait
      return
    end
end
merged = merge(out.dir);
out.results = merged.results;
out.failed = merged.failed;
end

% The job script: one array task per shard, the shard's number from Slurm.
function script = write_script(opts, K)
here = fileparts(mfilename('fullpath'));
modules = fileparts(which('volpaths'));
safe_path(here, 'The toolbox''s directory');
safe_path(modules, 'The modules'' directory');
% The script's directives start with the hash sign, char(35); its first
% line is the hash sign, the exclamation mark (char(33)) and the shell.
directive = [char(35), 'SBATCH '];
lines = {[char([35 33]), '/bin/sh'], [directive, '--job-name=volbatch'], sprintf('%s--array=1-%d', directive, K), ...
         sprintf('%s--output=%s/shard_%%a.log', directive, opts.dir)};
for k = 1:numel(opts.sbatch)
  lines{end + 1} = [directive, opts.sbatch{k}];
end
lines{end + 1} = sprintf(['exec %s --no-gui --norc --no-history --eval ', ...
                          '"addpath(''%s'', ''%s''); volbatch(''shard'', ''%s'', ${SLURM_ARRAY_TASK_ID})"'], ...
                         opts.octave, here, modules, opts.dir);
script = fullfile(opts.dir, 'job.sh');
f = fopen(script, 'w');
fprintf(f, '%s\n', lines{:});
fclose(f);
end

% A shard: its series through the task, one by one, into its result file
% (written whole, then renamed into place); a shard that stops leaves its
% reason in shard_K.error and exits with 1.
function run_shard(dir, k)
try
  load(fullfile(dir, 'job.mat'), 'job');
  load(fullfile(dir, sprintf('shard_%d.mat', k)), 'part', 'labels');
  results = task_of(job, part, labels);
  name = fullfile(dir, sprintf('shard_%d.result', k));
  save('-binary', [name, '.part'], 'results');
  [ok, msg] = movefile([name, '.part'], name, 'f');
  if ~ok
    error('volbatch:shard', 'cannot write %s: %s', name, msg);
  end
catch err
  f = fopen(fullfile(dir, sprintf('shard_%d.error', k)), 'w');
  fprintf(f, '%s\n', err.message);
  fclose(f);
  fprintf(2, 'volbatch: shard %d failed: %s\n', k, err.message);
  exit(1);
end
end

% The task on a shard's series, without the fields that time the run.
function results = task_of(job, part, labels)
quiet = {'Progress', false};
switch job.task
  case 'fit'
    results = run_batch(@(s) volfit(s, job.model, job.options{:}), part, labels, 1, false, 'volbatch');
  case 'forecast'
    fits = run_batch(@(s) volfit(s, job.model, job.options{:}), part, labels, 1, false, 'volbatch');
    results = run_batch(@(fit) volforecast(fit, job.forecast{:}, quiet{:}), num2cell(fits), labels, 1, false, ...
                        'volbatch');
  case 'roll'
    results = run_batch(@(s) volroll(s, job.model, job.options{:}, job.roll{:}, quiet{:}), part, labels, 1, ...
                        false, 'volbatch');
end
results = reshape(results, 1, []);
if isfield(results, 'seconds')
  results = rmfield(results, 'seconds');
end
end

% The shards' results in order; the shards with none are failed.
function out = merge(dir)
load(fullfile(dir, 'job.mat'), 'job');
parts = cell(1, job.shards);
failed = [];
for k = 1:job.shards
  name = fullfile(dir, sprintf('shard_%d.result', k));
  if exist(name, 'file')
    s = load(name);
    parts{k} = s.results;
  else
    failed(end + 1) = k;
  end
end
results = join(parts);
save('-v7', fullfile(dir, 'results.mat'), 'results', 'failed');
out = struct('dir', dir, 'shards', job.shards, 'series', {job.names}, 'job', fullfile(dir, 'job.sh'), ...
             'jobid', '', 'results', results, 'failed', failed);
if ~isempty(failed)
  why = '';
  for k = failed
    f = fullfile(dir, sprintf('shard_%d.error', k));
    if exist(f, 'file')
      why = sprintf('%s\n  shard %d: %s', why, k, strtrim(fileread(f)));
    end
  end
  warning('volbatch:failed', 'volbatch: shard(s) %s have no result (resubmit them: volbatch(''resubmit'', dir, [%s]))%s', ...
          mat2str(failed), num2str(failed), why);
end
end

% Run shards again, alone.
function out = resubmit(dir, shards, varargin)
load(fullfile(dir, 'job.mat'), 'job');
if ~isnumeric(shards) || isempty(shards) || any(shards < 1 | shards > job.shards | shards ~= round(shards))
  error('volbatch:usage', 'volbatch: the shards to resubmit are numbers from 1 to %d.', job.shards);
end
opts = struct('run', 'slurm', 'wait', true, 'sbatch', {{}}, 'octave', 'octave-cli');
opts = read_options(opts, varargin);
for k = shards(:)'
  for stale = {'result', 'error'}
    f = fullfile(dir, sprintf('shard_%d.%s', k, stale{1}));
    if exist(f, 'file')
      delete(f);
    end
  end
end
out = struct('dir', dir, 'shards', job.shards, 'series', {job.names}, 'job', fullfile(dir, 'job.sh'), 'jobid', '', ...
             'results', [], 'failed', []);
out = launch(out, opts, shards(:)');
end

% One struct array from the shards' (fields missing in some filled empty).
function results = join(parts)
parts = parts(~cellfun(@isempty, parts));
results = [];
if isempty(parts)
  return
end
fields = {};
for k = 1:numel(parts)
  fields = [fields; setdiff(fieldnames(parts{k}), fields, 'stable')];
end
for k = 1:numel(parts)
  p = parts{k};
  for f = setdiff(fields, fieldnames(p))'
    [p.(f{1})] = deal([]);
  end
  parts{k} = orderfields(p, fields);
end
results = [parts{:}];
end

function opts = read_options(opts, args)
if mod(numel(args), 2) ~= 0
  error('volbatch:options', 'volbatch: options come in name-value pairs.');
end
for k = 1:2:numel(args)
  name = lower(args{k});
  value = args{k + 1};
  if ~ischar(name) || ~isfield(opts, name)
    error('volbatch:options', 'volbatch: unknown option ''%s''.', num2str(args{k}));
  end
  switch name
    case 'task'
      if ~any(strcmp(value, {'fit', 'forecast', 'roll'}))
        error('volbatch:options', 'volbatch: Task must be ''fit'', ''forecast'' or ''roll''.');
      end
    case 'run'
      if ~any(strcmp(value, {'slurm', 'local', 'none'}))
        error('volbatch:options', 'volbatch: Run must be ''slurm'', ''local'' or ''none''.');
      end
    case {'options', 'forecast', 'roll', 'sbatch'}
      if ~iscell(value)
        error('volbatch:options', 'volbatch: %s must be a cell array.', args{k});
      end
      if strcmp(name, 'sbatch')
        % Each becomes a line of the job script.
        for o = value
          if ~ischar(o{1}) || isempty(regexp(o{1}, '^--[a-z][a-z-]*(=[-A-Za-z0-9_.:,=/+]+)?$', 'once'))
            error('volbatch:options', ['volbatch: Sbatch options must be ''--name'' or ''--name=value'' ', ...
                                       '(letters, digits and . _ : , / + = -): not %s.'], num2str(o{1}));
          end
        end
      end
    case 'shards'
      if ~isnumeric(value) || ~isscalar(value) || ~(value >= 1) || value ~= round(value)
        error('volbatch:options', 'volbatch: Shards must be a positive whole number.');
      end
  end
  opts.(name) = value;
end
end

% The universe's series and their names.
function [series, names] = read_universe(universe)
if ischar(universe)
  universe = {universe};
end
if iscellstr(universe)
  series = {};
  names = {};
  for k = 1:numel(universe)
    [s, n] = read_file(universe{k});
    series = [series, s];
    names = [names, n];
  end
else
  [series, names, batch] = series_of(universe);
  if ~batch
    series = {universe};
    names = {'series1'};
  end
end
if isempty(series)
  error('volbatch:universe', 'volbatch: the universe holds no series.');
end
end

function [series, names] = read_file(file)
if ~exist(file, 'file')
  error('volbatch:universe', 'volbatch: no file %s.', file);
end
[~, ~, ext] = fileparts(file);
switch lower(ext)
  case '.csv'
    text = fileread(file);
    rows = regexp(text, '\r?\n', 'split');
    head = strtrim(strsplit(rows{1}, ','));
    data = dlmread(file, ',', 1, 0);
    data(data == 0 & ~numeric_cells(rows(2:end), size(data))) = NaN;
    names = regexprep(head, '^"|"$', '');
    series = num2cell(data(:, 1:numel(names)), 1);
  case '.mat'
    s = load(file);
    series = {};
    names = {};
    for f = fieldnames(s)'
      v = s.(f{1});
      if ~isnumeric(v)
        continue
      end
      if isvector(v)
        series{end + 1} = v(:);
        names{end + 1} = f{1};
      else
        for c = 1:size(v, 2)
          series{end + 1} = v(:, c);
          names{end + 1} = sprintf('%s_%d', f{1}, c);
        end
      end
    end
  otherwise
    error('volbatch:universe', 'volbatch: %s: a universe file is .csv or .mat.', file);
end
end

% Which fields of the CSV's rows hold a number (dlmread reads an empty
% field as 0: it is missing).
function known = numeric_cells(rows, shape)
known = false(shape);
for r = 1:min(numel(rows), shape(1))
  fields = strsplit(rows{r}, ',');
  for c = 1:min(numel(fields), shape(2))
    known(r, c) = ~isempty(strtrim(fields{c})) && ~any(strcmpi(strtrim(fields{c}), {'nan', 'na'}));
  end
end
end

function safe_path(p, what)
if ~ischar(p) || isempty(regexp(p, '^[A-Za-z0-9_./+-]+$', 'once'))
  error('volbatch:path', ['volbatch: %s (%s) goes into a shell script: it must be made of letters, digits ', ...
                          'and . _ / + - only.'], what, num2str(p));
end
end
