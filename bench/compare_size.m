% The size of volcompare's tests under the null: N samples of T days of
% three models' losses with the same mean, a common shock and each its own
% AR(1) noise (phi), so that the loss differences are autocorrelated.
% The share of samples where Diebold-Mariano rejects models 1 and 2 at 5%,
% and where the model confidence set at 10% leaves out a model (each
% should be near or below its level).  Prints a markdown table.
%
%   octave-cli compare_size.m <module dir> <N> <replicates>
args = argv();
addpath(args{1});
N = str2double(args{2});
B = str2double(args{3});
started = tic;
printf('| days | phi | DM rejects at 5%% | MCS at 10%% leaves one out |\n|---|---|---|---|\n');
for design = [250 0; 250 0.5; 1000 0; 1000 0.5]'
  [T, phi] = deal(design(1), design(2));
  [dm, mcs] = deal(0);
  for s = 1:N
    sim = volsimulate(struct('model', 'garch', 'params', [0 1 0 0]), T + 50, 4, 'Start', 'unconditional', 'Burn', 0, ...
                      'Seed', 10000 * T + 100 * round(10 * phi) + s);
    Z = filter(1, [1 -phi], sim.z(:, 1:3));
    L = 1 + sim.z(51:end, 4) + 0.5 * Z(51:end, :);
    c = volcompare(L, 'Replicates', B, 'Seed', s);
    dm = dm + (c.dm.pvalue(1, 2) < 0.05);
    mcs = mcs + ~all(c.mcs.included);
  end
  se = @(r) 100 * sqrt(r * (1 - r) / N);
  printf('| %d | %g | %.1f%% (%.1f) | %.1f%% (%.1f) |\n', T, phi, 100 * dm / N, se(dm / N), 100 * mcs / N, se(mcs / N));
end
printf('\n(%d samples a design, %d bootstrap replicates; binomial standard errors in brackets; %.0f s)\n', N, B, toc(started));
