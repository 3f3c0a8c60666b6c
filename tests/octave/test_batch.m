% Tests of many series: volfit, volforecast and volroll on batches, serial
% and on both cores (the same results), with bad series reported in their
% own results; volbatch's shards run as local processes and, with a third
% argument 'slurm' (tests/slurm/run.sh starts a one-node cluster), as a
% Slurm job array: the merged results equal the serial run's bit for bit,
% a shard run twice writes the same bytes, a failing shard is reported
% and resubmitted alone; and volbatch's refusals of unsafe paths.
%
%   octave-cli test_batch.m <module dir> <scratch dir> [slurm]
1;

global failed
failed = 0;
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
  warning('off', 'volbatch:failed');
  b = volbatch('resubmit', dir, 3, 'Run', run{1});
  warning('on', 'volbatch:failed');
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
             'Run', 'local');
check(isempty(b.failed) && isequal({b.results.series}, {'alpha', 'beta'}) && all(cellfun(@isempty, {b.results.error})) && ...
      all(size(b.results(1).variance) == [3 1]), 'CSV universe forecast through shards');

% Unsafe paths and options are refused before anything runs.
fails(@() volbatch(universe, 'Dir', fullfile(scratch, 'a b'), 'Run', 'none'), ...
      sprintf('volbatch: Dir (%s) goes into a shell script: it must be made of letters, digits and . _ / + - only.', ...
              fullfile(scratch, 'a b')), 'unsafe directory');
fails(@() volbatch(universe, 'Dir', fullfile(scratch, 'volbatch_none'), 'Run', 'none', 'Sbatch', {'--time=1; rm -rf x'}), ...
      'volbatch: Sbatch options must be ''--name'' or ''--name=value'' (letters, digits and . _ : , / + = -): not --time=1; rm -rf x.', ...
      'unsafe sbatch option');

printf('%d failure(s)\n', failed);
exit(failed > 0);
