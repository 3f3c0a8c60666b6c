% Tests of many series: volfit, volforecast and volroll on batches, serial
% and on both cores (the same results), with bad series reported in their
% own results; volbatch's shards run as local processes and, with a third
% argument 'slurm' (tests/slurm/run.sh starts a one-node cluster), as Slurm
% job arrays: the merged results equal the serial run's bit for bit, a
% shard run twice writes the same bytes, a failing shard is reported and
% resubmitted alone; a run damaged in every way (another run's, another
% shard's, flipped and truncated result files, a killed shard, one out of
% time, a merge while shards run) keeps every series in its place with
% its shard's reason; strict CSV universes; and volbatch's refusals of
% directory names, commands and sbatch options that would reach a shell.
%
%   octave-cli test_batch.m <module dir> <scratch dir> [slurm]
1;

args = argv();
addpath(args{1}, fileparts(mfilename('fullpath')));
scratch = args{2};
slurm = numel(args) > 2 && strcmp(args{3}, 'slurm');

% 100 series of 1,000 from a GARCH(1,1), then three bad ones: a NaN inside,
% a constant series, NaN before the first observation (trimmed: fitted).
Y = zeros(1000, 103);
for k = 1:100
  s = volsimulate(struct('model', 'garch', 'params', [0.05 0.02 0.08 0.9]), 1000, 1, 'Seed', k);
  Y(:, k) = s.y;
end
Y(:, 101) = Y(:, 1);
Y(400, 101) = NaN;
Y(:, 102) = 0.25;
Y(:, 103) = Y(:, 2);
Y(1:30, 103) = NaN;
serial = volfit(Y, 'garch', 'Dist', 't', 'Progress', false);
both = volfit(Y, 'garch', 'Dist', 't', 'Parallel', true, 'Progress', false);
check(isequal(size(serial), [1 103]) && isequal({serial.series}, arrayfun(@(k) sprintf('series%d', k), 1:103, 'UniformOutput', false)), ...
      'a result per series, named');
check(isequaln(rmfield(serial, 'seconds'), rmfield(both, 'seconds')), 'serial and parallel: the same results (NaN where NaN)');
check(all([serial(1:100).converged]) && all(cellfun(@isempty, {serial(1:100).error})), 'good series fitted');
check(~serial(101).converged && ~isempty(strfind(serial(101).error, 'NaN inside it, at observation 400')), ...
      sprintf('NaN inside: %s', serial(101).error));
check(~serial(102).converged && ~isempty(strfind(serial(102).error, 'must vary')), 'constant series');
check(~isempty(regexp(evalc('volsummary(serial)'), 'series102\s+FAILED: volfit: data series must vary', 'once')), ...
      'the batch''s summary names the failed series');
one = volfit(Y(31:end, 2), 'garch', 'Dist', 't');
check(serial(103).converged && serial(103).nobs == 970 && isequal(serial(103).params, one.params), 'leading NaN trimmed');

% The engine fits a batch as VOLFIT fits each series alone, to the bit,
% on any number of threads: a table of models and options, on series of
% different lengths, one too short, one constant, one starting late.
S = {Y(1:700, 5), Y(:, 6), Y(1:4, 7), 0.3 * ones(300, 1), [NaN(20, 1); Y(21:900, 8)]};
cases = {{'gjr', 'Dist', 't'}, {'egarch', 'Mean', 'arma', 'Dist', 'ged'}, {'garch', 'Fix', {'beta1', 0.85}}, ...
         {'garch', 'Dist', 't', 'Start', [0 0.02 0.08 0.9 6], 'Optimise', false}};
for c = 1:numel(cases)
  options = cases{c};
  batch = volfit(S, options{:}, 'Threads', 3, 'Progress', false);
  check(isequaln(rmfield(batch, 'seconds'), rmfield(volfit(S, options{:}, 'Threads', 1, 'Progress', false), 'seconds')), ...
        sprintf('%s: the same fits on 1 and 3 threads', options{1}));
  same = numel(batch) == numel(S);
  for k = 1:numel(S)
    s = S{k}(find(~isnan(S{k}), 1):end);
    try
      one = volfit(s, options{:});
      same = same && isempty(batch(k).error) && isequaln(rmfield(one, 'seconds'), rmfield(batch(k), {'seconds', 'error', 'series'}));
    catch err
      same = same && strcmp(batch(k).error, err.message) && ~batch(k).converged;
    end
  end
  check(same, sprintf('%s: the batch''s fits and errors are the series'' alone', options{1}));
end
fails(@() volfit(Y, 'Parallel', 2, 'Threads', 2), ['volfit: Parallel (processes) and Threads (the engine''s) are two ', ...
      'ways to use the cores: give one.'], 'Parallel with Threads');
fails(@() volfit(Y, 'Threads', 0), 'volfit: Threads must be a whole number of threads from 1 to 1024.', 'Threads 0');
try
  volfit(S, 'Dist', 'bogus', 'Progress', false);
  refused = false;
catch err
  refused = strcmp(err.identifier, 'vol:volfit:dist') && ~isempty(strfind(err.message, 'unknown distribution ''bogus'''));
end
check(refused, 'an option no series takes: refused before any fit');

% Forecasts of the batch (the failed fits' forecasts say why), rolls of
% series of different lengths.
f = volforecast(serial(99:103), 5, 'Paths', 200, 'Progress', false);
check(numel(f) == 5 && all(cellfun(@isempty, {f([1 2 5]).error})) && ~isempty(strfind(f(3).error, 'the fit failed')), ...
      'forecasts of a batch');
g = volforecast(serial(99), 5, 'Paths', 200);
check(isequal(f(1).variance, g.variance), 'a batch''s forecast is the single one');
r = volroll({Y(1:300, 4), Y(1:350, 5)}, 'garch', 'Window', 250, 'RefitEvery', 25, 'Progress', false);
check(numel(r) == 2 && numel(r(1).index) == 50 && numel(r(2).index) == 100, 'rolls of a cell array');

% volbatch: 200 series in a .mat universe (exact doubles), 4 shards.
U = [Y(:, 1:100), 2 * Y(:, 1:100)];
U(300, 150) = NaN;  % one bad series: reported in its result, the shard goes on
universe = fullfile(scratch, 'universe.mat');
save('-v7', universe, 'U');
want = rmfield(volfit(U, 'garch', 'Progress', false), {'seconds', 'series'});
runs = {'local'};
if slurm
  runs{end + 1} = 'slurm';
end
for run = runs
  dir = fullfile(scratch, ['volbatch_', run{1}]);
  if exist(dir, 'dir')
    confirm_recursive_rmdir(false, 'local');
    rmdir(dir, 's');
  end
  b = volbatch(universe, 'Task', 'fit', 'Model', 'garch', 'Shards', 4, 'Dir', dir, 'Run', run{1});
  check(isempty(b.failed) && isequal(size(b.results), [1 200]), [run{1} ': four shards merged']);
  got = b.results;
  check(isequaln(orderfields(rmfield(got, 'series'), want), want), [run{1} ': the merged results are the serial run''s, bit for bit']);
  check(isequal({got.series}, arrayfun(@(k) sprintf('U_%d', k), 1:200, 'UniformOutput', false)), [run{1} ': names']);
  check(~isempty(strfind(got(150).error, 'NaN inside')), [run{1} ': a bad series in its own result']);
  % A shard run again writes the same bytes.
  name = fullfile(dir, 'shard_2.result');
  before = fileread(name);
  volbatch('resubmit', dir, 2, 'Run', run{1});
  check(strcmp(fileread(name), before), [run{1} ': a shard run twice, the same file']);
  % A shard that fails (its input unreadable) is reported, then
  % resubmitted alone once mended.
  input = fullfile(dir, 'shard_3.mat');
  copyfile(input, [input, '.keep']);
  fid = fopen(input, 'w');
  fprintf(fid, 'not a MAT file');
  fclose(fid);
  warning('off', 'vol:volbatch:failed');
  b = volbatch('resubmit', dir, 3, 'Run', run{1});
  warning('on', 'vol:volbatch:failed');
  check(isequal(b.failed, 3) && exist(fullfile(dir, 'shard_3.error'), 'file'), [run{1} ': a failing shard reported']);
  movefile([input, '.keep'], input, 'f');
  b = volbatch('resubmit', dir, 3, 'Run', run{1});
  check(isempty(b.failed) && isequaln(orderfields(rmfield(b.results, 'series'), want), want), ...
        [run{1} ': resubmitted alone, merged whole']);
end

% Forecasts through shards, and a CSV universe with its names and a
% series that starts late.
csv = fullfile(scratch, 'universe.csv');
fid = fopen(csv, 'w');
fprintf(fid, 'alpha,beta\n');
for t = 1:600
  if t <= 20
    fprintf(fid, ',%.17g\n', Y(t, 2));
  else
    fprintf(fid, '%.17g,%.17g\n', Y(t, 1), Y(t, 2));
  end
end
fclose(fid);
b = volbatch(csv, 'Task', 'forecast', 'Forecast', {3, 'Paths', 200}, 'Shards', 2, 'Dir', fullfile(scratch, 'volbatch_csv'), ...
             'Run', 'local', 'Clean', true);
check(isempty(b.failed) && isequal({b.results.series}, {'alpha', 'beta'}) && all(cellfun(@isempty, {b.results.error})) && ...
      all(size(b.results(1).variance) == [3 1]), 'CSV universe forecast through shards');

% Compact results: 'Series', false leaves each fit's series out of the
% shards' files, and the rest is the serial run's.
series_fields = {'y', 'h', 'z', 'scores', 'seconds', 'series'};
b = volbatch(U(:, 101:110), 'Shards', 2, 'Dir', fullfile(scratch, 'volbatch_compact'), 'Run', 'local', 'Clean', true, ...
             'Series', false);
lean = rmfield(volfit(U(:, 101:110), 'garch', 'Progress', false), series_fields);
check(isempty(b.failed) && ~isfield(b.results, 'h') && isequaln(orderfields(rmfield(b.results, 'series'), lean), lean), ...
      'compact shards: the fits without their series');

% A CSV universe is read strictly: every field a number or missing; the
% separator and the decimal mark detected; the header checked.
bad = {'x,y\n1,2\nabc,3\n', 'volbatch: %s, row 3, column 1 (x): ''abc'' is not a number (an empty field, NaN or NA is a missing value; the separator is '','' and the decimal mark ''.'').'; ...
       'x,y\n1,N/A\n', 'volbatch: %s, row 2, column 2 (y): ''N/A'' is not a number (an empty field, NaN or NA is a missing value; the separator is '','' and the decimal mark ''.'').'; ...
       'x,y\n1,--\n', 'volbatch: %s, row 2, column 2 (y): ''--'' is not a number (an empty field, NaN or NA is a missing value; the separator is '','' and the decimal mark ''.'').'; ...
       'x,y\n1.2.3,4\n', 'volbatch: %s, row 2, column 1 (x): ''1.2.3'' is not a number (an empty field, NaN or NA is a missing value; the separator is '','' and the decimal mark ''.'').'; ...
       'x,y\n1;5,4\n', 'volbatch: %s, row 2, column 1 (x): ''1;5'' is not a number (an empty field, NaN or NA is a missing value; the separator is '','' and the decimal mark ''.'').'; ...
       'x,y\n1,2,3\n', 'volbatch: %s, row 2: 3 fields where the header names 2 columns.'; ...
       '', 'volbatch: %s is empty: a CSV universe starts with a header row of series names.'; ...
       'x,,y\n1,2,3\n', 'volbatch: %s: column 2 of the header row has no name.'; ...
       'x,x\n1,2\n', 'volbatch: %s: the header row names x twice (columns 1 and 2).'};
for k = 1:size(bad, 1)
  f = fullfile(scratch, sprintf('bad%d.csv', k));
  fid = fopen(f, 'w');
  fprintf(fid, bad{k, 1});
  fclose(fid);
  fails(@() volbatch(f, 'Run', 'none', 'Dir', fullfile(scratch, 'volbatch_none')), sprintf(bad{k, 2}, f), ...
        sprintf('CSV case %d', k));
end
% Semicolons with decimal commas, a quoted name holding a comma, NA and
% empty fields before the first observation, a byte order mark.
f = fullfile(scratch, 'semicolon.csv');
fid = fopen(f, 'w');
fprintf(fid, '%s"a,b";c\r\nNA;1,5\r\n;-2,25e-1\r\n3,75;4\r\n', char([239 187 191]));
fclose(fid);
b = volbatch(f, 'Run', 'none', 'Dir', fullfile(scratch, 'volbatch_semicolon'), 'Clean', true, 'Shards', 1);
job = load(fullfile(b.dir, 'shard_1.mat'));
check(isequal(b.series, {'a,b', 'c'}) && isequaln(job.part{1}, [NaN; NaN; 3.75]) && isequal(job.part{2}, [1.5; -0.225; 4]), ...
      'semicolons and decimal commas read, names with a comma kept');

% A damaged run: six shards run locally through an Octave that kills
% shard 6 and exits shard 5 early, then stale, foreign, flipped and
% truncated result files; every series keeps its place, a failed shard's
% series carry its reason, nothing of another run is merged.
wrapper = fullfile(scratch, 'octave-kill-6');
fid = fopen(wrapper, 'w');
fprintf(fid, ['%s/bin/sh\ncase "$*" in\n  *", 6, "*) kill -9 $$ ;;\n  *", 5, "*) exit 3 ;;\nesac\n', ...
              'exec octave-cli "$@"\n'], char([35 33]));
fclose(fid);
chmod = @(f) system(sprintf('chmod +x %s', f));
chmod(wrapper);
V = U(:, 1:60);
want6 = rmfield(volfit(V, 'garch', 'Progress', false), {'seconds', 'series'});
names6 = arrayfun(@(k) sprintf('series%d', k), 1:60, 'UniformOutput', false);
damaged = fullfile(scratch, 'volbatch_damaged');
other = fullfile(scratch, 'volbatch_other');
warning('off', 'vol:volbatch:failed');
a = volbatch(V, 'Shards', 6, 'Dir', damaged, 'Run', 'local', 'Octave', wrapper, 'Clean', true);
o = volbatch(V, 'Shards', 6, 'Dir', other, 'Run', 'local', 'Clean', true);
check(isequal(a.failed, [5 6]) && ~isempty(strfind(a.results(60).error, 'shard 6: it was killed (signal 9).')) && ...
      ~isempty(strfind(a.results(41).error, 'shard 5: it exited with status 3.')), ...
      sprintf('killed and failed shards with their reasons: %s | %s', a.results(60).error, a.results(41).error));
copyfile(fullfile(other, 'shard_1.result'), fullfile(damaged, 'shard_1.result'));   % another run's
copyfile(fullfile(damaged, 'shard_3.result'), fullfile(damaged, 'shard_2.result')); % another shard's
bytes = fileread(fullfile(damaged, 'shard_3.result'));
flipped = bytes;
middle = floor(numel(flipped) / 2);
flipped(middle) = char(bitxor(double(flipped(middle)), 1));                         % one bit of a value
fid = fopen(fullfile(damaged, 'shard_3.result'), 'w');
fwrite(fid, flipped);
fclose(fid);
fid = fopen(fullfile(damaged, 'shard_4.result'), 'w');
fwrite(fid, bytes(1:200));                                                          % truncated
fclose(fid);
fid = fopen(fullfile(damaged, 'shard_5.log'), 'a');
fprintf(fid, 'slurmstepd: error: *** JOB 12 ON node CANCELLED AT 2026-12-18T00:00:00 DUE TO TIME LIMIT ***\n');
fclose(fid);
delete(fullfile(damaged, 'shard_5.status'));
m = volbatch('merge', damaged);
reasons = {'belongs to another run', 'is shard 3''s', 'is damaged', 'cannot be read', 'ran out of time', 'killed (signal 9)'};
placed = isequal({m.results.series}, names6) && isequal(m.failed, 1:6);
for k = 1:6
  for i = (k - 1) * 10 + 1:k * 10
    placed = placed && ~isempty(strfind(m.results(i).error, sprintf('shard %d: ', k))) && ...
             ~isempty(strfind(m.results(i).error, reasons{k}));
  end
end
check(placed, 'every series in its place, each failed shard''s reason on its series');
check(isequal(fieldnames(m.results), {'error'; 'series'}), 'with no shard merged, the entries hold their errors');
saved = load(fullfile(damaged, 'results.mat'));
check(isequaln(saved.results, m.results), 'the merge saved what it returned');
% Resubmitted with the plain Octave, the run is whole and the serial one.
r = volbatch('resubmit', damaged, 1:6, 'Run', 'local', 'Octave', 'octave-cli');
check(isempty(r.failed) && isequaln(orderfields(rmfield(r.results, 'series'), want6), want6), ...
      'resubmitted with another Octave: merged whole, bit for bit');
warning('on', 'vol:volbatch:failed');
% A used directory is refused unless asked to start clean.
fails(@() volbatch(V, 'Dir', damaged, 'Run', 'none'), sprintf(['volbatch: %s holds an earlier run (job.mat, ...): give a ', ...
      'new ''Dir'', or ''Clean'', true to remove that run''s files first.'], damaged), 'a used directory');
c = volbatch(V(:, 1:4), 'Dir', damaged, 'Run', 'none', 'Clean', true, 'Shards', 2);
check(~exist(fullfile(damaged, 'shard_6.result'), 'file') && ~exist(fullfile(damaged, 'results.mat'), 'file') && ...
      exist(fullfile(damaged, 'shard_2.mat'), 'file'), 'Clean removes the earlier run''s files');
% A relative directory is taken from the current one.
here = pwd();
cd(scratch);
c = volbatch(V(:, 1:2), 'Dir', 'volbatch_relative', 'Run', 'local', 'Shards', 1, 'Clean', true);
cd(here);
check(strcmp(c.dir, fullfile(scratch, 'volbatch_relative')) && isempty(c.failed), 'a relative directory');

% Directory names that would run commands: refused on every path, with a
% sentence, and no marker file appears.
marker = fullfile(scratch, 'INJECTED');
if exist(marker, 'file')
  delete(marker);
end
hostile = {['re $(touch ', marker, ')'], ['re`touch ', marker, '`'], ['re;touch ', marker], [fullfile(scratch, 'volbatch_nl'), char(10)]};
for k = 1:numel(hostile)
  d = hostile{k};
  shown = strrep(d, char(10), '\n');
  msg = sprintf(['volbatch: Dir (%s) goes into a shell command: it must be made of letters, digits and . _ / + - ', ...
                 'only.'], shown);
  fails(@() volbatch(V(:, 1:2), 'Dir', d, 'Run', 'local'), msg, sprintf('hostile directory %d, run', k));
  fails(@() volbatch('resubmit', d, 1, 'Run', 'local'), msg, sprintf('hostile directory %d, resubmit', k));
  fails(@() volbatch('merge', d), msg, sprintf('hostile directory %d, merge', k));
end
check(~exist(marker, 'file'), 'no command in a directory name ran');
% The shard entry, as a separate process: refuses and exits with 1.
[status, text] = system(sprintf(['octave-cli --no-gui --norc --no-history --eval "addpath(''%s'', ''%s''); ', ...
                                 'volbatch(''shard'', ''re;touch %s'', 1)" 2>&1'], fileparts(which('volbatch')), ...
                                args{1}, marker));
check(status == 1 && ~exist(marker, 'file') && ~isempty(strfind(text, 'goes into a shell command')), ...
      sprintf('a shard with a hostile directory: %d %s', status, text));

% Unsafe options are refused before anything runs.
fails(@() volbatch(universe, 'Dir', fullfile(scratch, 'a b'), 'Run', 'none'), ...
      sprintf('volbatch: Dir (%s) goes into a shell command: it must be made of letters, digits and . _ / + - only.', ...
              fullfile(scratch, 'a b')), 'unsafe directory');
fails(@() volbatch(universe, 'Run', 'none', 'Octave', 'octave;id'), ...
      'volbatch: Octave (octave;id) goes into a shell command: it must be made of letters, digits and . _ / + - only.', ...
      'unsafe Octave');
takes = ['time, time-min, mem, mem-per-cpu, partition, account, qos, cpus-per-task, job-name, mail-type, ', ...
         'mail-user, nice, comment'];
for o = {'--export=ALL,PATH=/tmp/evil', '--export=LD_PRELOAD=/tmp/x.so', '--export-file=/tmp/env', ...
         '--output=/etc/passwd', '--wrap=id', '-t 10'}
  fails(@() volbatch(universe, 'Run', 'none', 'Sbatch', o), ...
        sprintf(['volbatch: the Sbatch option %s is not one volbatch passes on: it takes ''--name=value'' with the ', ...
                 'name one of %s (the shards'' count at a time is the option ''Throttle'').'], o{1}, takes), ...
        ['sbatch option ', o{1}]);
end
fails(@() volbatch(universe, 'Run', 'none', 'Sbatch', {'--time=1; rm -rf x'}), ...
      ['volbatch: the Sbatch option --time=1; rm -rf x has a value with characters other than letters, digits ', ...
       'and . _ : , + @ -.'], 'unsafe sbatch value');
fails(@() volbatch(universe, 'Run', 'none', 'Sbatch', {sprintf('--time=10\n')}), ...
      ['volbatch: the Sbatch option --time=10\n has a value with characters other than letters, digits ', ...
       'and . _ : , + @ -.'], 'a newline in an sbatch value');

% On the cluster: a merge while shards run names them and writes nothing
% over earlier results; the run then merges whole.
if slurm
  sleeper = fullfile(scratch, 'octave-sleep-2');
  fid = fopen(sleeper, 'w');
  fprintf(fid, '%s/bin/sh\ncase "$*" in\n  *", 2, "*) sleep 20 ;;\nesac\nexec octave-cli "$@"\n', char([35 33]));
  fclose(fid);
  chmod(sleeper);
  live = fullfile(scratch, 'volbatch_live');
  b = volbatch(V(:, 1:8), 'Shards', 4, 'Dir', live, 'Run', 'slurm', 'Octave', sleeper, 'Clean', true, ...
               'Sbatch', {'--time=00:10:00', '--job-name=vb-live'});
  check(isempty(b.failed) && numel(strsplit(b.jobid, ',')) == 2, sprintf('four shards as two arrays: %s', b.jobid));
  before = fileread(fullfile(live, 'results.mat'));
  b = volbatch('resubmit', live, [1 2], 'Wait', false);
  pause(3);
  warning('off', 'vol:volbatch:running');
  m = volbatch('merge', live);
  warning('on', 'vol:volbatch:running');
  check(any(m.running == 2) && isempty(m.failed) && strcmp(fileread(fullfile(live, 'results.mat')), before) && ...
        ~isempty(strfind(m.results(3).error, 'shard 2: it is still running')), ...
        sprintf('a merge while running: running %s', mat2str(m.running)));
  fails(@() volbatch('resubmit', live, 2), 'volbatch: shard(s) 2 still run: wait for them, or cancel them first.', ...
        'a running shard is not resubmitted');
  while true
    [~, q] = system(sprintf('squeue -h -j %s 2>&1', b.jobid));
    if isempty(strtrim(q)) || ~isempty(strfind(q, 'Invalid'))
      break
    end
    pause(1);
  end
  m = volbatch('merge', live);
  check(isempty(m.running) && isempty(m.failed) && isequaln(orderfields(rmfield(m.results, 'series'), want6(1:8)), ...
        want6(1:8)), 'merged whole once finished');
end

failed = check();
printf('%d failure(s)\n', failed);
exit(failed > 0);
