% The standard errors' coverage: for each model, N series of T
% observations simulated with volsimulate from known parameters (from the
% unconditional variance, 500 steps of burn-in, a seed per series), each
% fitted with volfit; the share of fits whose 95% interval, estimate
% +- 1.96 standard errors, holds the true value, parameter by parameter,
% with the Hessian's standard errors and with the robust (sandwich) ones,
% among the fits that give the parameter a standard error; beside them the
% share that give none (a parameter on a bound, or APARCH's mu held on a
% cusp where the estimated power is below 1).
% The sets "t as normal" fit normal errors to series with t errors, where
% only the robust intervals are valid.  Prints a markdown table; with a
% fourth argument, runs the GARCH, threshold and EGARCH sets and fails
% (exit 1) where one's valid intervals cover less than that share.
%
%   octave-cli coverage.m <module dir> <N> <T> [least share]
args = argv();
addpath(args{1});
N = str2double(args{2});
T = str2double(args{3});
least = NaN;
if numel(args) > 3
  least = str2double(args{4});
end
% name, model, true errors, fitted errors, true parameters (volfit's order), options
sets = {
  'garch-normal', 'garch', 'normal', 'normal', [0.05 0.02 0.08 0.9], {};
  'garch-t', 'garch', 't', 't', [0.05 0.02 0.08 0.9 8], {};
  'gjr-normal', 'gjr', 'normal', 'normal', [0.05 0.02 0.04 0.08 0.9], {};
  'gjr-t', 'gjr', 't', 't', [0.05 0.02 0.04 0.08 0.9 8], {};
  'garch t as normal', 'garch', 't', 'normal', [0.05 0.02 0.08 0.9 8], {};
  'gjr t as normal', 'gjr', 't', 'normal', [0.05 0.02 0.04 0.08 0.9 8], {};
  'tarch-normal', 'tarch', 'normal', 'normal', [0.05 0.02 0.05 0.08 0.9], {};
  'egarch-normal', 'egarch', 'normal', 'normal', [0.05 0 -0.05 0.15 0.97], {};
  'aparch-normal', 'aparch', 'normal', 'normal', [0.05 0.02 0.06 0.05 0.9 1.5], {};
  'garch-m-normal', 'garch-m', 'normal', 'normal', [0 0.02 0.08 0.9 0.1], {};
  'garch-ged', 'garch', 'ged', 'ged', [0.05 0.02 0.08 0.9 1.4], {};
  'garch-skewt', 'garch', 'skewt', 'skewt', [0.05 0.02 0.08 0.9 8 -0.2], {};
  'nagarch-normal', 'nagarch', 'normal', 'normal', [0.05 0.02 0.07 0.85 0.8], {};
  'nagarch-t', 'nagarch', 't', 't', [0.05 0.02 0.07 0.85 0.8 8], {};
  'garch-snorm', 'garch', 'snorm', 'snorm', [0.05 0.02 0.08 0.9 0.85], {};
  'garch-sstd', 'garch', 'sstd', 'sstd', [0.05 0.02 0.08 0.9 8 0.85], {};
  'garch-sged', 'garch', 'sged', 'sged', [0.05 0.02 0.08 0.9 1.4 0.85], {};
  'garch-jsu', 'garch', 'jsu', 'jsu', [0.05 0.02 0.08 0.9 0.4 1.8], {};
  'cgarch-normal', 'cgarch', 'normal', 'normal', [0.05 0.004 0.08 0.6 0.98 0.04], {};
  'cgarch-t', 'cgarch', 't', 't', [0.05 0.004 0.08 0.6 0.98 0.04 8], {};
  'garch-snig', 'garch', 'snig', 'snig', [0.05 0.02 0.08 0.9 1.5 -0.2], {};
  'igarch-normal', 'igarch', 'normal', 'normal', [0.05 0.02 0.08 0.92], {};
  'igarch-t', 'igarch', 't', 't', [0.05 0.02 0.08 0.92 8], {};
  'figarch-normal', 'figarch', 'normal', 'normal', [0.05 0.02 0.3 0.5 0.4], {};
  'figarch-t', 'figarch', 't', 't', [0.05 0.02 0.3 0.5 0.4 8], {};
  'garch-ghst', 'garch', 'ghst', 'ghst', [0.05 0.02 0.08 0.9 8 -0.5], {};
};
% A model without an unconditional variance (its persistence held at 1)
% starts from a variance of 1, with the burn-in all the same.
codes = volcodes();
if ~isnan(least)
  sets = sets([1 5 7 8], :);
end
failed = 0;
printf('| set | parameter | true | Hessian | robust | no s.e. | fits used |\n|---|---|---|---|---|---|---|\n');
for s = 1:size(sets, 1)
  [name, model, truth, fitted, theta, opts] = deal(sets{s, :});
  given = struct('model', model, 'dist', truth, 'params', theta);
  k = numel(theta) - ~strcmp(truth, fitted);  % t as normal: nu is not estimated
  hits = zeros(2, k);
  with_se = zeros(1, k);
  used = 0;
  started = tic;
  for i = 1:N
    from = {};
    if codes.equalities(strcmp(codes.models, model)) > 0
      from = {'Start', 1, 'Burn', 500};
    end
    sim = volsimulate(given, T, 1, 'Seed', 1000 * s + i, from{:});
    fit = volfit(sim.y, model, 'Dist', fitted, opts{:});
    if ~fit.converged
      continue
    end
    used = used + 1;
    t = theta(1:k)';
    hits(1, :) = hits(1, :) + (abs(fit.params - t) <= 1.96 * fit.se)';
    hits(2, :) = hits(2, :) + (abs(fit.params - t) <= 1.96 * fit.se_robust)';
    with_se = with_se + isfinite(fit.se)';
  end
  share = 100 * hits ./ max([with_se; with_se], 1);
  for j = 1:k
    printf('| %s | %s | %g | %.1f%% | %.1f%% | %.1f%% | %d of %d |\n', name, fit.names{j}, theta(j), share(1, j), share(2, j), ...
           100 * (1 - with_se(j) / max(used, 1)), used, N);
  end
  fprintf(stderr, '%s: %.1f s\n', name, toc(started));
  if ~isnan(least)
    % t as normal: only the robust intervals are valid.
    valid = share(2, :);
    if strcmp(truth, fitted)
      valid = min(share, [], 1);
    end
    if any(valid < least) || used < 0.9 * N
      printf('FAIL %s: coverage %s%% (least %g%%), %d of %d fits used\n', name, mat2str(valid, 3), least, used, N);
      failed = failed + 1;
    end
  end
end
exit(failed > 0);
