function sim = mv_simulate(fit, T, N, varargin)
% VOLSIMULATE of a multivariate fit of MVOLFIT: N paths of T steps on from
% its last observation.

seed = 0;
if mod(numel(varargin), 2) ~= 0
  error('vol:volsimulate:options', 'volsimulate: options come in name-value pairs.');
end
for k = 1:2:numel(varargin)
  if ~ischar(varargin{k}) || ~strcmpi(varargin{k}, 'seed')
    error('vol:volsimulate:options', 'volsimulate: a multivariate fit takes the option Seed alone.');
  end
  seed = varargin{k + 1};
end
[Y, C, EH] = mv_paths(fit, T, N, seed, 'volsimulate');
K = fit.K;
h = zeros(T, K, N);
for k = 1:K
  h(:, k, :) = reshape(C(k, k, :, :), T, 1, N);
end
sim = struct('y', Y, 'h', h, 'covariance', C, 'expected_h', EH, 'seed', seed, 'K', K, 'model', fit.model);
end
