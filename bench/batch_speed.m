% Many series: 1,000 GARCH(1,1) fits of 2,000 observations in the engine
% (its own time, one call on one thread), through volfit's batch on one
% and two threads, one by one (a volfit call a series) and on two workers
% of Octave's parallel package; 200 of GJR(1,1,1) with t errors (a
% heavier fit) likewise; the GARCH universe through volbatch as local
% processes and, with a fourth argument 'slurm' (a cluster that
% tests/slurm/run.sh starts), as a Slurm job array; and the cost of a
% shard that does nearly nothing (one series of 100), the scheduler's and
% Octave's start, and one shard of 200 series run that way and locally.  Every way gives the same fits, to the bit (checked
% here).  Each time is the best of three runs.  Writes a Markdown table.
%
%   octave-cli batch_speed.m <module dir> <scratch dir> <series> [slurm|local] [table.md]
args = argv();
addpath(args{1});
scratch = args{2};
n = str2double(args{3});
mode = 'local';
if numel(args) > 3
  mode = args{4};
end
Y = zeros(2000, n);
for k = 1:n
  s = volsimulate(struct('model', 'garch', 'params', [0.05 0.02 0.08 0.9]), 2000, 1, 'Seed', k);
  Y(:, k) = s.y;
end
quiet = {'Progress', false};
same = true;
rows = {};
models = {{'garch'}, {'gjr', 'Dist', 't'}};
labels = {'GARCH(1,1)', 'GJR(1,1,1)-t'};
for m = 1:2
  spec = models{m};
  N = max(2, round(n / (1 + 4 * (m == 2))));  % a fifth of the series for the heavier fit
  X = Y(:, 1:N);
  fit = volfit(X(:, 1), spec{:});
  t = Inf(1, 5);
  for r = 1:3
    tic;
    [~, ~, ~, ~, ~, ~] = volengine(X, fit.setup, [], [], [], [], [], 1);
    t(1) = min(t(1), toc);
    tic;
    one = volfit(X, spec{:}, 'Threads', 1, quiet{:});
    t(2) = min(t(2), toc);
    tic;
    two = volfit(X, spec{:}, 'Threads', 2, quiet{:});
    t(3) = min(t(3), toc);
  end
  tic;
  alone = cell(1, N);
  for k = 1:N
    alone{k} = volfit(X(:, k), spec{:});
  end
  t(4) = toc;
  tic;
  workers = volfit(X, spec{:}, 'Parallel', 2, quiet{:});
  t(5) = toc;
  strip = @(f) rmfield(f, {'seconds', 'error', 'series'});
  same = same && isequaln(rmfield(one, 'seconds'), rmfield(two, 'seconds')) && ...
         isequaln(rmfield(one, 'seconds'), rmfield(workers, 'seconds')) && ...
         all(arrayfun(@(k) isequaln(strip(one(k)), rmfield(alone{k}, 'seconds')), 1:N));
  ways = {'the engine alone, one thread', 'volfit''s batch, ''Threads'', 1', 'volfit''s batch, ''Threads'', 2', ...
          'one by one (a volfit call a series)', '''Parallel'', 2 workers of the parallel package'};
  goals = {'', '<= 1.3x the engine', '>= 1.8x one thread', '', ''};
  met = {'', ifelse(t(2) / t(1) <= 1.3, 'yes', 'no'), ifelse(t(2) / t(3) >= 1.8, 'yes', 'no'), '', ''};
  if m == 1
    garch_batch = t(2);
  end
  for w = 1:5
    rows{end + 1} = sprintf('| %d %s fits: %s | %.3f | %.3f | %.2fx | %s | %s |\n', N, labels{m}, ways{w}, t(w), ...
                            1000 * t(w) / N, t(2) / t(w), goals{w}, met{w});
  end
end
serial = volfit(Y, 'garch', quiet{:});
universe = fullfile(scratch, 'bench_universe.mat');
save('-v7', universe, 'Y');
shards = min(4, n);
tic;
b = volbatch(universe, 'Shards', shards, 'Dir', fullfile(scratch, 'bench_batch'), 'Run', mode, 'Clean', true);
batch = toc;
same = same && isequaln(rmfield(serial, {'seconds', 'series'}), orderfields(rmfield(b.results, 'series'), rmfield(serial, {'seconds', 'series'})));
tic;
volbatch({Y(1:100, 1)}, 'Shards', 1, 'Dir', fullfile(scratch, 'bench_tiny'), 'Run', mode, 'Clean', true);
per_shard = toc;
% One shard of 200 series, run this way and as a local process (the best of three each).
ways200 = {mode, 'local'};
if strcmp(mode, 'local')
  ways200 = {'local'};
end
shard200 = Inf(1, numel(ways200));
for w = 1:numel(ways200)
  for r = 1:3
    tic;
    volbatch(Y(:, 1:min(200, n)), 'Shards', 1, 'Dir', fullfile(scratch, 'bench_200'), 'Run', ways200{w}, 'Clean', true);
    shard200(w) = min(shard200(w), toc);
  end
end
rows200 = arrayfun(@(w) sprintf('| a shard of %d GARCH(1,1) fits through volbatch, run %s | %.2f | %.2fx |\n', ...
                                min(200, n), ways200{w}, shard200(w), shard200(w) / shard200(end)), ...
                   1:numel(ways200), 'UniformOutput', false);
text = sprintf(['| many fits of 2,000 observations (the same fits every way: %s) | seconds | per fit ms | ' ...
                'speed-up on volfit''s batch, one thread | goal | met |\n|---|---|---|---|---|---|\n%s' ...
                '| %d GARCH(1,1) fits: volbatch, %d shards, run %s | %.2f | %.2f | %.2fx | | |\n\n' ...
                '| a shard of one short series through volbatch, run %s | seconds |\n|---|---|\n' ...
                '| submission, Octave''s start, the fit, the merge | %.2f |\n\n' ...
                '| one shard (goal: Slurm within 1.5x of local) | seconds | over local |\n|---|---|---|\n%s'], ...
               ifelse(same, 'yes', 'NO'), [rows{:}], n, shards, mode, batch, 1000 * batch / n, ...
               garch_batch / batch, mode, per_shard, [rows200{:}]);
printf('%s', text);
if numel(args) > 4
  f = fopen(args{5}, 'w');
  fprintf(f, '%s', text);
  fclose(f);
end
if ~same
  exit(1);
end
