% Thousands of shards through Slurm: N short series in N shards (one a
% shard) on the one-node cluster of tests/slurm/run.sh, with its default
% MaxArraySize, so that the shards go as several arrays; the merged fits
% against the same fits in this process, bit for bit, and the times.
%
%   tests/slurm/run.sh <module dir> <scratch dir> \
%     octave-cli bench/many_shards.m <module dir> <scratch dir> [N]
1;
args = argv();
addpath(args{1});
scratch = args{2};
n = 3000;
if numel(args) > 2
  n = str2double(args{3});
end
Y = zeros(300, n);
for k = 1:n
  s = volsimulate(struct('model', 'garch', 'params', [0.05 0.02 0.08 0.9]), 300, 1, 'Seed', k);
  Y(:, k) = s.y;
end
tic;
want = rmfield(volfit(Y, 'garch', 'Progress', false), {'seconds', 'series'});
serial = toc;
dir = fullfile(scratch, 'many_shards');
tic;
b = volbatch(Y, 'Shards', n, 'Dir', dir, 'Run', 'slurm', 'Clean', true, 'Sbatch', {'--time=00:10:00'});
batch = toc;
tic;
m = volbatch('merge', dir);
merge = toc;
same = isequaln(orderfields(rmfield(m.results, 'series'), want), want);
printf('%d shards as job(s) %s: %.0f s in all, the merge alone %.1f s; %d failed; the same as the serial fits (%.1f s): %d\n', ...
       n, b.jobid, batch, merge, numel(b.failed), serial, same);
exit(~(same && isempty(b.failed)));
