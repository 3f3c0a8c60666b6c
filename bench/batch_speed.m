% Many series: 1,000 GARCH(1,1) fits of 2,000 observations one by one and
% on the machine's cores ('Parallel'), and 200 of GJR(1,1,1) with t errors
% (a heavier fit) likewise; the GARCH universe through volbatch
% as local processes and, with a third argument 'slurm' (a cluster that
% tests/slurm/run.sh starts), as a Slurm job array; and the cost of a
% shard that does nearly nothing (one series of 100), the scheduler's and
% Octave's start.  Writes a Markdown table.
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
tic;
serial = volfit(Y, 'garch', 'Progress', false);
one = toc;
workers = nproc();
tic;
both = volfit(Y, 'garch', 'Parallel', workers, 'Progress', false);
many = toc;
same = isequaln(rmfield(serial, 'seconds'), rmfield(both, 'seconds'));
% A heavier fit, a fifth of the series: GJR(1,1,1) with t errors.
m = max(2, round(n / 5));
tic;
heavy1 = volfit(Y(:, 1:m), 'gjr', 'Dist', 't', 'Progress', false);
gjr_one = toc;
tic;
heavy2 = volfit(Y(:, 1:m), 'gjr', 'Dist', 't', 'Parallel', workers, 'Progress', false);
gjr_many = toc;
same = same && isequaln(rmfield(heavy1, 'seconds'), rmfield(heavy2, 'seconds'));
universe = fullfile(scratch, 'bench_universe.mat');
save('-v7', universe, 'Y');
shards = min(2 * workers, n);
tic;
b = volbatch(universe, 'Shards', shards, 'Dir', fullfile(scratch, 'bench_batch'), 'Run', mode, 'Clean', true);
batch = toc;
tic;
volbatch({Y(1:100, 1)}, 'Shards', 1, 'Dir', fullfile(scratch, 'bench_tiny'), 'Run', mode, 'Clean', true);
per_shard = toc;
text = sprintf(['| %d GARCH(1,1) fits of 2,000 | seconds | per fit ms | speed-up | goal | met |\n|---|---|---|---|---|---|\n' ...
                '| one by one | %.2f | %.2f | 1 | | |\n| ''Parallel'', %d workers (the same results: %s) | %.2f | %.2f | %.2fx | >= 1.8x | %s |\n' ...
                '| volbatch, %d shards, run %s | %.2f | %.2f | %.2fx | | |\n' ...
                '| %d GJR(1,1,1)-t fits one by one | %.2f | %.2f | 1 | | |\n' ...
                '| the same, ''Parallel'', %d workers | %.2f | %.2f | %.2fx | >= 1.8x | %s |\n\n' ...
                '| a shard of one short series through volbatch, run %s | seconds |\n|---|---|\n| submission, Octave''s start, the fit, the merge | %.2f |\n'], ...
               n, one, 1000 * one / n, workers, ifelse(same, 'yes', 'NO'), many, 1000 * many / n, one / many, ...
               ifelse(one / many >= 1.8, 'yes', 'no'), shards, mode, batch, 1000 * batch / n, one / batch, ...
               m, gjr_one, 1000 * gjr_one / m, workers, gjr_many, 1000 * gjr_many / m, gjr_one / gjr_many, ...
               ifelse(gjr_one / gjr_many >= 1.8, 'yes', 'no'), mode, per_shard);
printf('%s', text);
if numel(args) > 4
  f = fopen(args{5}, 'w');
  fprintf(f, '%s', text);
  fclose(f);
end
