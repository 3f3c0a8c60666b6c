function sim = mv_simulate(fit, T, N, seed, start, burn, X, XV)
% VOLSIMULATE of a multivariate fit of MVOLFIT, its options read: N paths
% of T steps on from its last observation, or with start 'unconditional'
% from its unconditional state (every variance at its stationary mean, the
% dynamic correlation's Q at its target with no news before), burn steps
% run before them and dropped; X, XV each margin's regressors of the T
% steps (MV_REGRESSORS).

[X, XV] = mv_regressors(fit, X, XV, T, burn, 'volsimulate');
[Y, C, EH] = mv_paths(fit, T + burn, N, seed, 'volsimulate', start, X, XV);
keep = burn + 1:burn + T;
Y = Y(keep, :, :);
C = C(:, :, keep, :);
EH = EH(keep, :);
K = fit.K;
h = zeros(T, K, N);
for k = 1:K
  h(:, k, :) = reshape(C(k, k, :, :), T, 1, N);
end
sim = struct('y', Y, 'h', h, 'covariance', C, 'expected_h', EH, 'seed', seed, 'K', K, 'model', fit.model);
end
