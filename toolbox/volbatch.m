function out = volbatch(universe, varargin)
% VOLBATCH  Fit, forecast or roll a universe of series as shards: a Slurm job array, or local processes.
%
%   b = volbatch(universe, 'Name', value, ...)     split, write the job, run it
%   b = volbatch('merge', dir)                     merge the shards' results
%   b = volbatch('resubmit', dir, shards, ...)     run those shards again
%   volbatch('shard', dir, k)                      run shard k (the job's command)
%
%   universe is a list of files (a file name or a cell array of them):
%   CSV files with a header row of series names and a series per column,
%   or .mat files whose numeric variables are series (a matrix: a series
%   per column, named var_1, var_2, ...); or the series themselves, as
%   VOLFIT takes many series (a T x N matrix, a cell array or a table).  A
%   CSV file is read strictly: every field a number, or empty, NaN or NA
%   for a missing value (before a series' first observation); any other
%   field is refused with its file, row and column, and so is a row with
%   more or fewer fields than the header names.  The separator (',', ';'
%   or tab) and the decimal mark ('.', or ',' where the separator is not a
%   comma) are detected, or given by 'Delimiter' and 'Decimal'.
%
%   VOLBATCH splits the series into shards, writes each shard's series to
%   the work directory with the job's settings and a job script for Slurm's
%   sbatch: one array task per shard, each an octave-cli process that runs
%   the task on its shard's series (fits in the engine, on the threads its
%   cores allow) and writes its results to a file of its own (shard_K.result, Octave's binary format: the same bytes
%   whenever the shard runs again).  A work directory belongs to one run:
%   the run's identifier and each shard's checksum go into the job, and
%   each result file carries the run, the shard's number, its series' names,
%   its input's checksum and a checksum of itself.  Merging collects the
%   shards' results in the universe's order into results.mat (MAT v6,
%   uncompressed, which MATLAB and Octave load):
%   every series keeps its place; a shard with no sound result (none, a
%   damaged or truncated file, another run's or another shard's) gives
%   each of its series an entry whose error says why (the shard's own
%   error, or its log's: out of time, out of memory, cancelled, killed).
%   Those shards are in failed, and 'resubmit' runs them again alone.  A
%   merge while Slurm still runs shards names them in running and leaves
%   results.mat as it was.
%
%   Past the cluster's MaxArraySize (read from scontrol, else Slurm's
%   default of 1001) the shards go to Slurm as several arrays.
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
%     'Dir'      the work directory (default a new one under tempdir; a
%                relative one is taken from the current directory); on a
%                cluster, a directory every node sees
%     'Clean'    false (default): a directory that holds an earlier run is
%                refused; true: that run's files are removed first
%     'Run'      'slurm' (default): sbatch the job; 'local': run the shards
%                as processes on this machine (as many at a time as it has
%                cores); 'none': write the job and leave it
%     'Wait'     with 'slurm': true (default) waits for the job and merges;
%                false returns after submitting (merge later)
%     'Throttle' at most this many shards at a time (default 0: no limit)
%     'Sbatch'   sbatch's options for the job, a cell of '--name=value'
%                strings with the name one of time, time-min, mem,
%                mem-per-cpu, partition, account, qos, cpus-per-task,
%                job-name, mail-type, mail-user, nice, comment (for example
%                {'--time=02:00:00', '--mem=2G', '--partition=batch'}); any
%                other is refused
%     'Octave'   the Octave to run the shards: a command name or an
%                absolute path (default 'octave-cli')
%     'Series'   true (default); false: with 'fit', each fit without its
%                series (y, h, z and scores), a result a few hundred bytes
%                rather than three doubles an observation (such a fit is
%                summarised and compared, not forecast)
%     'Delimiter', 'Decimal'  a CSV universe's separator and decimal mark
%   'resubmit' takes 'Run', 'Wait', 'Throttle', 'Sbatch' and 'Octave' (by
%   default the job's own Sbatch options and Octave).  The work directory,
%   the Octave command and the toolbox's paths go into a shell command:
%   they must be made of letters, digits and . _ / + - only.
%
%   The result is a struct: dir, shards, series (the names), job (the
%   script), jobid (Slurm's, comma-separated where there are several), and
%   after merging results (a struct array in the universe's order, as
%   VOLFIT, VOLFORECAST or VOLROLL give it on many series, the time fields
%   left out), failed (the shards with no result) and running (the shards
%   Slurm still runs).
%
%   Example
%     b = volbatch('returns.csv', 'Task', 'fit', 'Model', 'gjr', 'Options', {'Dist', 't'}, ...
%                  'Shards', 8, 'Dir', '/shared/volbatch/run1', 'Sbatch', {'--time=00:30:00'});
%     b = volbatch('resubmit', b.dir, b.failed, 'Sbatch', {'--time=01:00:00'});   % where a shard failed
%     b = volbatch('local-example.csv', 'Run', 'local');
%
%   See also VOLFIT, VOLFORECAST, VOLROLL.

if nargin < 1
  error('vol:volbatch:usage', 'volbatch: call volbatch(universe, ...), volbatch(''merge'', dir) or volbatch(''resubmit'', dir, shards).');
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
      run_shard(varargin{:});
    case 'merge'
      if numel(varargin) ~= 1
        error('vol:volbatch:usage', 'volbatch: call volbatch(''merge'', dir).');
      end
      out = merge(batch_safe('dir', varargin{1}, 'Dir'));
    case 'resubmit'
      if numel(varargin) < 2
        error('vol:volbatch:usage', 'volbatch: call volbatch(''resubmit'', dir, shards, ...).');
      end
      out = resubmit(batch_safe('dir', varargin{1}, 'Dir'), varargin{2:end});
  end
  return
end

opts = struct('task', 'fit', 'model', 'garch', 'options', {{}}, 'forecast', {{10}}, 'roll', {{}}, 'shards', 4, ...
              'dir', '', 'run', 'slurm', 'wait', true, 'sbatch', {{}}, 'octave', 'octave-cli', 'throttle', 0, ...
              'clean', false, 'delimiter', '', 'decimal', '', 'series', true);
opts = read_options(opts, varargin);
if isempty(opts.dir)
  opts.dir = tempname();
end
opts.dir = batch_safe('dir', opts.dir, 'Dir');
opts.octave = batch_safe('command', opts.octave, 'Octave');
[series, names] = read_universe(universe, opts);
n = numel(series);
K = min(opts.shards, n);
prepare_dir(opts.dir, opts.clean);
% Contiguous shards, as even as they go; each shard's input with its
% checksum in the job, which the shard and the merge check.
edges = round(linspace(0, n, K + 1));
job = rmfield(opts, {'dir', 'run', 'wait', 'clean', 'delimiter', 'decimal'});
job.shards = K;
job.names = names;
job.edges = edges;
job.run = run_id();
job.inputs = cell(1, K);
for k = 1:K
  part = series(edges(k) + 1:edges(k + 1));
  labels = names(edges(k) + 1:edges(k + 1));
  file = shard_file(opts.dir, k, 'mat');
  save('-v7', file, 'part', 'labels');
  job.inputs{k} = batch_checksum(file);
end
save('-v7', fullfile(opts.dir, 'job.mat'), 'job');
script = write_script(opts.dir, job, opts.sbatch, opts.octave);
out = struct('dir', opts.dir, 'shards', K, 'series', {names}, 'job', script, 'jobid', '', 'results', [], ...
             'failed', [], 'running', []);
out = launch(out, opts, 1:K);
end

% A work directory for a new run: made, or refused when it holds an
% earlier run's files unless the caller asks to start clean (then those
% files, and only those, are removed).
function prepare_dir(dir, clean)
if exist(dir, 'dir')
  old = own_files(dir);
  if ~isempty(old)
    if ~clean
      error('vol:volbatch:dir', ['volbatch: %s holds an earlier run (%s, ...): give a new ''Dir'', or ''Clean'', true ', ...
                             'to remove that run''s files first.'], dir, old{1});
    end
    for f = old
      delete(fullfile(dir, f{1}));
    end
  end
  return
end
[status, msg] = mkdir(dir);
if ~status
  error('vol:volbatch:dir', 'volbatch: cannot make the work directory %s: %s', dir, msg);
end
end

% The files of a run in its directory.
function files = own_files(dir)
listing = dir_listing(dir);
keep = ~cellfun(@isempty, regexp(listing, ['^(job\.(mat|sh)|submitted\.mat|results\.mat|local_shards\.txt|', ...
                                            'slurm_\d+_\d+\.log|shard_\d+\.(mat|result|result\.part|error|log|status))$'], 'once'));
files = listing(keep);
end

function names = dir_listing(d)
entries = dir(d);
names = {entries(~[entries.isdir]).name};
end

function name = shard_file(dir, k, kind)
name = fullfile(dir, sprintf('shard_%d.%s', k, kind));
end

% A run's identifier: the time to the millisecond and the process.
function id = run_id()
pid = 0;
if exist('getpid')
  pid = getpid();
end
stamp = clock();
id = sprintf('%04d%02d%02dT%02d%02d%06.3f-%d', stamp(1:5), stamp(6), pid);
end

% Run the shards given: on Slurm (waiting or not), as local processes, or not at all.
function out = launch(out, opts, shards)
switch opts.run
  case 'none'
    return
  case 'local'
    % The shards' numbers from a file, as many processes at a time as the
    % machine has cores; each shard's exit status into shard_K.status.
    list = fullfile(out.dir, 'local_shards.txt');
    f = fopen(list, 'w');
    fprintf(f, '%d\n', shards);
    fclose(f);
    workers = max(1, min(numel(shards), cores()));
    if opts.throttle > 0
      workers = min(workers, opts.throttle);
    end
    cmd = sprintf(['cd %s && xargs -P %d -I{} sh -c ', ...
                   '''SLURM_ARRAY_TASK_ID={} sh job.sh 0; echo $? > shard_{}.status'' < local_shards.txt'], out.dir, workers);
    system(cmd);
  case 'slurm'
    ids = submit(out.dir, shards, opts);
    out.jobid = strjoin(ids, ',');
    if ~opts.wait
      return
    end
    wait_for(ids, out.dir, shards);
end
merged = merge(out.dir);
out.results = merged.results;
out.failed = merged.failed;
out.running = merged.running;
end

% The shards as job arrays: a submission per block of array indices below
% the cluster's MaxArraySize (the script adds the block's offset to
% Slurm's index), each array written as ranges with the throttle; sbatch's
% own words where it refuses.  Each submission is recorded in
% submitted.mat at once, so that a merge knows which shards still run.
function ids = submit(dir, shards, opts)
block = max_array_size() - 1;
shards = unique(shards(:)');
offsets = floor((shards - 1) / block) * block;
ids = {};
throttle = '';
if opts.throttle > 0
  throttle = sprintf('%%%d', opts.throttle);
end
for offset = unique(offsets)
  index = shards(offsets == offset) - offset;
  for spec = array_specs(index)
    [status, text] = system(sprintf('cd %s && sbatch --parsable --array=%s%s job.sh %d 2>&1', dir, spec{1}, ...
                                    throttle, offset));
    id = regexp(text, '^\s*(\d+)', 'tokens', 'once');
    if status ~= 0 || isempty(id)
      done = '';
      if ~isempty(ids)
        done = sprintf(' (job(s) %s were submitted before it)', strjoin(ids, ', '));
      end
      error('vol:volbatch:sbatch', 'volbatch: sbatch did not take the array %s of shards from %d%s: %s', spec{1}, ...
            offset + 1, done, strtrim(text));
    end
    ids{end + 1} = id{1};
    record_submission(dir, id{1}, offset, index + offset);
  end
end
end

% Array indices as Slurm's ranges ('1-5,7,9-12'), cut where the text would
% grow past 2,000 characters.
function specs = array_specs(index)
specs = {};
spec = '';
for piece = run_pieces(index)
  if numel(spec) + numel(piece{1}) > 2000
    specs{end + 1} = spec;
    spec = '';
  end
  if isempty(spec)
    spec = piece{1};
  else
    spec = [spec, ',', piece{1}];
  end
end
specs{end + 1} = spec;
end

% Whole numbers as runs of consecutive ones, each 'a-b' or 'a'.
function pieces = run_pieces(k)
k = unique(k(:)');
breaks = [0, find(diff(k) ~= 1), numel(k)];
pieces = cell(1, numel(breaks) - 1);
for r = 1:numel(breaks) - 1
  a = k(breaks(r) + 1);
  b = k(breaks(r + 1));
  if a == b
    pieces{r} = sprintf('%d', a);
  else
    pieces{r} = sprintf('%d-%d', a, b);
  end
end
end

% The cluster's MaxArraySize (Slurm's default, 1001, where it cannot be read).
function m = max_array_size()
m = 1001;
[status, text] = system('scontrol show config 2>/dev/null');
if status == 0
  v = regexp(text, 'MaxArraySize\s*[=]\s*(\d+)', 'tokens', 'once');
  if ~isempty(v)
    m = str2double(v{1});
  end
end
end

function record_submission(dir, id, offset, shards)
file = fullfile(dir, 'submitted.mat');
submitted = struct('id', {}, 'offset', {}, 'shards', {});
if exist(file, 'file')
  load(file, 'submitted');
end
submitted(end + 1) = struct('id', id, 'offset', offset, 'shards', shards);
save('-v7', file, 'submitted');
end

% Wait until Slurm no longer lists any task of the jobs (a minute of
% squeue failing to answer ends the wait with an error).  Between its
% looks at squeue, which come quickly at first and then a second apart,
% the shards' outcomes on disk (a result or an error file): once every
% shard has one, Slurm is asked again at once and then often, until it
% has let the tasks go.
function wait_for(ids, dir, shards)
silent = [];
interval = 0.1;
left = shards(:)';
while true
  [running, known, text] = queued(ids);
  if known && isempty(running)
    return
  end
  if known
    silent = [];
  elseif isempty(silent)
    silent = tic;
  elseif toc(silent) > 60
    error('vol:volbatch:sbatch', 'volbatch: squeue has not answered for a minute (%s): merge later with volbatch(''merge'', dir).', ...
          strtrim(text));
  end
  looked = tic;
  while ~isempty(left) && toc(looked) < interval
    while ~isempty(left) && (exist(shard_file(dir, left(1), 'result'), 'file') == 2 || ...
                             exist(shard_file(dir, left(1), 'error'), 'file') == 2)
      left(1) = [];  % (shards end in about their order: the first not ended is looked at)
    end
    if ~isempty(left)
      pause(0.02);
    end
  end
  if isempty(left)
    pause(0.05);
  else
    interval = min(1, 1.5 * interval);
  end
end
end

% The jobs' tasks Slurm lists as pending or running, as 'job_task' (or 'job'
% for a whole array not yet split); known is false where squeue could not
% answer for a reason other than the jobs having finished.
function [running, known, text] = queued(ids)
running = {};
[status, text] = system(sprintf('squeue -h -r -o %%i -j %s 2>&1', strjoin(ids, ',')));
known = status == 0 || ~isempty(strfind(text, 'Invalid job id'));
if status == 0
  running = regexp(strtrim(text), '\s+', 'split');
  running = running(~cellfun(@isempty, running));
end
end

% The shards of a directory's submissions Slurm still lists.
function shards = running_shards(dir)
shards = [];
file = fullfile(dir, 'submitted.mat');
if ~exist(file, 'file')
  return
end
load(file, 'submitted');
[running, known, text] = queued({submitted.id});
if ~known
  warning('vol:volbatch:slurm', ['volbatch: cannot ask Slurm which shards of %s still run (%s): shards without a ', ...
                             'result are taken as failed.'], dir, strtrim(text));
end
for s = submitted
  for task = running
    parts = regexp(task{1}, '^(\d+)(?:_(\d+))?', 'tokens', 'once');
    if isempty(parts) || ~strcmp(parts{1}, s.id)
      continue
    end
    if isempty(parts{2})
      shards = [shards, s.shards];
    else
      shards(end + 1) = str2double(parts{2}) + s.offset;
    end
  end
end
shards = unique(shards);
end

% The job script: one array task per shard, the shard's number from
% Slurm's index plus the offset given as the script's argument; the shard's
% output into shard_K.log, Slurm's own into slurm_JOB_TASK.log.
function script = write_script(dir, job, sbatch, octave)
here = fileparts(mfilename('fullpath'));
modules = fileparts(which('volpaths'));
batch_safe('dir', here, 'The toolbox''s directory');
batch_safe('dir', modules, 'The modules'' directory');
% The script's directives start with the hash sign, char(35); its first
% line is the hash sign, the exclamation mark (char(33)) and the shell.
directive = [char(35), 'SBATCH '];
lines = {[char([35 33]), '/bin/sh']};
if ~any(strncmp(sbatch, '--job-name=', 11))
  lines{end + 1} = [directive, '--job-name=volbatch'];
end
lines{end + 1} = sprintf('%s--output=%s/slurm_%%A_%%a.log', directive, dir);
for k = 1:numel(sbatch)
  lines{end + 1} = [directive, sbatch{k}];
end
lines{end + 1} = 'shard=$((SLURM_ARRAY_TASK_ID + ${1:-0}))';
lines{end + 1} = sprintf(['exec %s --no-gui --norc --no-history --eval ', ...
                          '"addpath(''%s'', ''%s''); volbatch(''shard'', ''%s'', $shard, ''%s'')" ', ...
                          '> %s/shard_$shard.log 2>&1'], octave, here, modules, dir, job.run, dir);
script = fullfile(dir, 'job.sh');
f = fopen(script, 'w');
if f < 0
  error('vol:volbatch:dir', 'volbatch: cannot write %s.', script);
end
fprintf(f, '%s\n', lines{:});
fclose(f);
end

% A shard: its series through the task (fits on the engine's threads),
% into its result file
% with the run, the shard's number, its series' names and its input's
% checksum (written whole, then renamed into place); a shard that stops
% leaves its reason in shard_K.error and exits with 1.
function run_shard(dir, k, run)
try
  dir = batch_safe('dir', dir, 'Dir');
  load(fullfile(dir, 'job.mat'), 'job');
  if ~(isnumeric(k) && isscalar(k) && k >= 1 && k <= job.shards && k == round(k))
    error('vol:volbatch:shard', 'the shard''s number must be from 1 to %d.', job.shards);
  end
  if nargin > 2 && ~strcmp(run, job.run)
    error('vol:volbatch:shard', 'the directory now holds another run (%s) than this job''s (%s).', job.run, run);
  end
  input = shard_file(dir, k, 'mat');
  sum = batch_checksum(input);
  if ~strcmp(sum, job.inputs{k})
    error('vol:volbatch:shard', 'its input %s has changed since the run was written (its checksum differs).', input);
  end
  load(input, 'part', 'labels');
  results = task_of(job, part, labels);
  payload = struct('run', job.run, 'shard', k, 'names', {labels}, 'input', sum, 'results', {results});
  write_result(shard_file(dir, k, 'result'), payload);
catch err
  f = fopen(shard_file(dir, k, 'error'), 'w');
  if f >= 0
    fprintf(f, '%s\n', err.message);
    fclose(f);
  end
  fprintf(2, 'volbatch: shard %d failed: %s\n', k, err.message);
  exit(1);
end
end

% A result file: the payload and the checksum of the payload as saved
% alone; renamed into place (no shell) once whole.
function write_result(name, payload)
part = [name, '.part'];
save('-binary', part, 'payload');
check = batch_checksum(part);
save('-binary', '-append', part, 'check');
move(part, name);
end

function move(from, to)
if exist('OCTAVE_VERSION', 'builtin')
  [status, msg] = rename(from, to);
  ok = status == 0;
else
  [ok, msg] = movefile(from, to, 'f');
end
if ~ok
  error('vol:volbatch:shard', 'cannot write %s: %s', to, msg);
end
end

% The task on a shard's series, without the fields that time the run.
function results = task_of(job, part, labels)
quiet = {'Progress', false};
% The engine's threads, unless the options say: under Slurm the cores of
% the task's allocation (nproc), on this machine its share of the cores
% among the shards that run at once.
batch = {'Names', labels, quiet{:}};
names = job.options(1:2:end);
if ~any(cellfun(@(o) ischar(o) && any(strcmpi(o, {'parallel', 'threads'})), names))
  threads = cores();
  if isempty(getenv('SLURM_JOB_ID'))
    threads = max(1, floor(threads / min(threads, job.shards)));
  end
  batch = [batch, {'Threads', threads}];
end
switch job.task
  case 'fit'
    results = volfit(part, job.model, job.options{:}, batch{:});
    if isfield(job, 'series') && ~job.series
      results = rmfield(results, intersect({'y', 'h', 'z', 'scores'}, fieldnames(results)));
    end
  case 'forecast'
    fits = volfit(part, job.model, job.options{:}, batch{:});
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

% The shards' results, every series in its place: a shard with no sound
% result gives its series entries with the shard's reason.  Shards Slurm
% still runs are named, and then nothing is written over results.mat.
function out = merge(dir)
job = load_job(dir);
running = running_shards(dir);
parts = cell(1, job.shards);
reasons = cell(1, job.shards);
for k = 1:job.shards
  if any(running == k)
    reasons{k} = 'it is still running';
  else
    [parts{k}, reasons{k}] = read_result(dir, job, k);
  end
end
failed = setdiff(find(~cellfun(@isempty, reasons)), running);
results = assemble(parts, reasons, job);
out = struct('dir', dir, 'shards', job.shards, 'series', {job.names}, 'job', fullfile(dir, 'job.sh'), ...
             'jobid', '', 'results', results, 'failed', failed, 'running', running);
if isempty(running)
  save('-v6', fullfile(dir, 'results.mat'), 'results', 'failed');  % uncompressed: 20 times faster, a tenth larger
else
  warning('vol:volbatch:running', ['volbatch: shard(s) %s still run: results.mat is left as it was; merge again ', ...
                               'when they have finished.'], ranges_text(running));
end
if ~isempty(failed)
  why = '';
  for k = failed
    why = sprintf('%s\n  shard %d: %s', why, k, reasons{k});
  end
  warning('vol:volbatch:failed', 'volbatch: shard(s) %s have no result (resubmit them: volbatch(''resubmit'', dir, [%s]))%s', ...
          ranges_text(failed), num2str(failed), why);
end
end

function job = load_job(dir)
file = fullfile(dir, 'job.mat');
if ~exist(file, 'file')
  error('vol:volbatch:dir', 'volbatch: %s holds no run of volbatch (no job.mat).', dir);
end
load(file, 'job');
if ~isfield(job, 'run')
  error('vol:volbatch:dir', ['volbatch: %s holds a run of an earlier volbatch, without run identifiers or checksums: ', ...
                         'run it again (''Clean'', true).'], dir);
end
end

% A shard's result, checked: its file readable, its checksum sound, of this
% run, this shard, these series and this input.  Else the reason.
function [results, reason] = read_result(dir, job, k)
results = [];
reason = '';
name = shard_file(dir, k, 'result');
if ~exist(name, 'file')
  reason = shard_reason(dir, k);
  return
end
try
  s = load(name);
catch err
  reason = sprintf('its result file %s cannot be read (%s).', name, err.message);
  return
end
if ~isfield(s, 'payload') || ~isfield(s, 'check') || ~isstruct(s.payload) || ~isfield(s.payload, 'results')
  reason = sprintf('its result file %s is not a shard''s result.', name);
  return
end
payload = s.payload;
copy = [tempname(), '.bin'];
save('-binary', copy, 'payload');
check = batch_checksum(copy);
delete(copy);
p = s.payload;
labels = job.names(job.edges(k) + 1:job.edges(k + 1));
if ~strcmp(check, s.check)
  reason = sprintf('its result file %s is damaged (its checksum does not match).', name);
elseif ~strcmp(p.run, job.run)
  reason = sprintf('its result file %s belongs to another run (%s, this one is %s).', name, p.run, job.run);
elseif ~isequal(p.shard, k)
  reason = sprintf('its result file %s is shard %d''s.', name, p.shard);
elseif ~isequal(p.names, labels) || numel(p.results) ~= numel(labels)
  reason = sprintf('its result file %s holds other series than the shard''s.', name);
elseif ~strcmp(p.input, job.inputs{k})
  reason = sprintf('its result file %s was computed from another input.', name);
else
  results = p.results;
end
end

% Why a shard left no result: its own error, Slurm's word in its log (time,
% memory, cancelled), its exit status, or where to look.
function reason = shard_reason(dir, k)
reason = '';
file = shard_file(dir, k, 'error');
if exist(file, 'file')
  reason = strtrim(fileread(file));
end
logs = [{shard_file(dir, k, 'log')}, slurm_logs(dir, k)];
logs = logs(cellfun(@(f) exist(f, 'file') == 2, logs));
if isempty(reason)
  text = strjoin(cellfun(@fileread, logs, 'UniformOutput', false), sprintf('\n'));
  if ~isempty(regexp(text, 'DUE TO TIME LIMIT', 'once'))
    reason = 'it ran out of time (the time limit): resubmit it with more (''Sbatch'', {''--time=...''}).';
  elseif ~isempty(regexpi(text, 'oom[-_ ]kill|out of memory|exceeded memory', 'once'))
    reason = 'it ran out of memory: resubmit it with more (''Sbatch'', {''--mem=...''}).';
  elseif ~isempty(regexp(text, 'CANCELLED', 'once'))
    reason = 'it was cancelled.';
  end
end
status = shard_file(dir, k, 'status');
if isempty(reason) && exist(status, 'file')
  code = str2double(fileread(status));
  if code > 128
    reason = sprintf('it was killed (signal %d).', code - 128);
  elseif code ~= 0
    reason = sprintf('it exited with status %d.', code);
  end
end
if isempty(reason)
  if isempty(logs)
    reason = 'it has not run (no log).';
  else
    reason = 'it stopped without a result or a reason.';
  end
end
if ~isempty(logs)
  reason = sprintf('%s (log: %s)', reason, strjoin(logs, ', '));
end
end

% Slurm's own logs of a shard: slurm_JOB_TASK.log for each submission of it.
function logs = slurm_logs(dir, k)
logs = {};
file = fullfile(dir, 'submitted.mat');
if exist(file, 'file')
  load(file, 'submitted');
  for s = submitted
    if any(s.shards == k)
      logs{end + 1} = fullfile(dir, sprintf('slurm_%s_%d.log', s.id, k - s.offset));
    end
  end
end
end

% One struct array in the universe's order: the shards' results, and for
% a shard without one an entry per series with the shard's reason (fields
% missing in some filled empty).
function results = assemble(parts, reasons, job)
fields = {};
for k = 1:numel(parts)
  if ~isempty(parts{k})
    fields = [fields; setdiff(fieldnames(parts{k}), fields, 'stable')];
  end
end
fields = [fields; setdiff({'error'; 'series'}, fields, 'stable')];
entries = cell(1, numel(parts));
for k = 1:numel(parts)  % a shard at a time, its series in their places
  names = job.names(job.edges(k) + 1:job.edges(k + 1));
  if isempty(reasons{k})
    r = parts{k};
    for f = setdiff(fields, fieldnames(r))'
      [r.(f{1})] = deal([]);
    end
    r = orderfields(r, fields);
  else
    r = repmat(failed_entry(fields, sprintf('shard %d: %s', k, reasons{k})), 1, numel(names));
  end
  [r.series] = names{:};
  entries{k} = reshape(r, 1, []);
end
results = [entries{:}];
end

% Run shards again, alone: with the job's Sbatch options and Octave unless
% given anew (a shard that ran out of time gets more).
function out = resubmit(dir, shards, varargin)
job = load_job(dir);
if ~isnumeric(shards) || isempty(shards) || any(shards < 1 | shards > job.shards | shards ~= round(shards))
  error('vol:volbatch:usage', 'volbatch: the shards to resubmit are numbers from 1 to %d.', job.shards);
end
opts = struct('run', 'slurm', 'wait', true, 'sbatch', {job.sbatch}, 'octave', job.octave, 'throttle', job.throttle);
opts = read_options(opts, varargin);
opts.octave = batch_safe('command', opts.octave, 'Octave');
shards = unique(shards(:)');
if strcmp(opts.run, 'slurm')
  busy = intersect(shards, running_shards(dir));
  if ~isempty(busy)
    error('vol:volbatch:running', 'volbatch: shard(s) %s still run: wait for them, or cancel them first.', ranges_text(busy));
  end
end
for k = shards
  for stale = {'result', 'error', 'status'}
    f = shard_file(dir, k, stale{1});
    if exist(f, 'file')
      delete(f);
    end
  end
end
script = write_script(dir, job, opts.sbatch, opts.octave);
out = struct('dir', dir, 'shards', job.shards, 'series', {job.names}, 'job', script, 'jobid', '', ...
             'results', [], 'failed', [], 'running', []);
out = launch(out, opts, shards);
end

% Shard numbers as ranges, for a message: 1-3, 7.
function s = ranges_text(k)
s = strjoin(run_pieces(k), ', ');
end

function opts = read_options(opts, args)
if mod(numel(args), 2) ~= 0
  error('vol:volbatch:options', 'volbatch: options come in name-value pairs.');
end
for k = 1:2:numel(args)
  name = args{k};
  if ~ischar(name) || ~isfield(opts, lower(name))
    error('vol:volbatch:options', 'volbatch: unknown option ''%s''.', num2str(name));
  end
  name = lower(name);
  value = args{k + 1};
  switch name
    case 'task'
      if ~any(strcmp(value, {'fit', 'forecast', 'roll'}))
        error('vol:volbatch:options', 'volbatch: Task must be ''fit'', ''forecast'' or ''roll''.');
      end
    case 'run'
      if ~any(strcmp(value, {'slurm', 'local', 'none'}))
        error('vol:volbatch:options', 'volbatch: Run must be ''slurm'', ''local'' or ''none''.');
      end
    case {'options', 'forecast', 'roll', 'sbatch'}
      if ~iscell(value)
        error('vol:volbatch:options', 'volbatch: %s must be a cell array.', args{k});
      end
      if strcmp(name, 'sbatch')
        % Each becomes a line of the job script.
        value = cellfun(@(o) batch_safe('sbatch', o, 'Sbatch'), value(:)', 'UniformOutput', false);
      end
    case {'shards', 'throttle'}
      if ~isnumeric(value) || ~isscalar(value) || ~(value >= strcmp(name, 'shards')) || value ~= round(value) || ...
         ~isfinite(value)
        error('vol:volbatch:options', 'volbatch: %s must be a whole number (from 1 for Shards, 0 for no throttle).', args{k});
      end
      value = double(value);
    case {'wait', 'clean', 'series'}
      value = flag_of(value, args{k}, 'volbatch');
    case 'delimiter'
      if ~any(strcmp(value, {'', ',', ';', sprintf('\t')}))
        error('vol:volbatch:options', 'volbatch: Delimiter must be '','', '';'' or a tab.');
      end
    case 'decimal'
      if ~any(strcmp(value, {'', '.', ','}))
        error('vol:volbatch:options', 'volbatch: Decimal must be ''.'' or '',''.');
      end
  end
  opts.(name) = value;
end
end

% The universe's series and their names; each series numeric and real.
function [series, names] = read_universe(universe, opts)
if ischar(universe)
  universe = {universe};
end
if iscellstr(universe)
  series = {};
  names = {};
  for k = 1:numel(universe)
    [s, n] = read_file(universe{k}, opts);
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
  error('vol:volbatch:universe', 'volbatch: the universe holds no series.');
end
for k = 1:numel(series)
  if ~isnumeric(series{k}) || ~isreal(series{k})
    error('vol:volbatch:universe', 'volbatch: the series %s is not real numbers.', names{k});
  end
end
[~, first] = unique(names, 'first');
if numel(first) < numel(names)
  twice = names(setdiff(1:numel(names), first));
  error('vol:volbatch:universe', 'volbatch: the universe names the series %s more than once.', twice{1});
end
end

function [series, names] = read_file(file, opts)
if ~ischar(file) || ~exist(file, 'file')
  error('vol:volbatch:universe', 'volbatch: no file %s.', num2str(file));
end
[~, ~, ext] = fileparts(file);
switch lower(ext)
  case '.csv'
    [series, names] = batch_csv(file, opts.delimiter, opts.decimal);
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
    error('vol:volbatch:universe', 'volbatch: %s: a universe file is .csv or .mat.', file);
end
end
