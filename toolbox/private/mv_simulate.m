function sim = mv_simulate(fit, T, N, varargin)
% VOLSIMULATE of a multivariate fit of MVOLFIT: N paths of T steps on from
% its last observation, or from its unconditional state ('Start',
% 'unconditional': every variance at its stationary mean, the dynamic
% correlation's Q at its target with no news before, 'Burn' steps run and
% dropped, default 500; from the last observation 0).

seed = 0;
start = 'last';
burn = [];
if mod(numel(varargin), 2) ~= 0
  error('vol:volsimulate:options', 'volsimulate: options come in name-value pairs.');
end
for k = 1:2:numel(varargin)
  name = varargin{k};
  value = varargin{k + 1};
  if ~ischar(name)
    error('vol:volsimulate:options', 'volsimulate: option names must be strings.');
  end
  switch lower(name)
    case 'seed'
      seed = value;
    case 'start'
      if ~ischar(value) || ~any(strcmpi(value, {'last', 'unconditional'}))
        error('vol:volsimulate:options', 'volsimulate: Start must be ''last'' or ''unconditional''.');
      end
      start = lower(value);
    case 'burn'
      if ~isnumeric(value) || ~isscalar(value) || ~(value >= 0 && value <= 1e6) || value ~= round(value)
        error('vol:volsimulate:options', 'volsimulate: Burn must be a whole number of steps from 0 to 10^6.');
      end
      burn = double(value);
    otherwise
      error('vol:volsimulate:options', 'volsimulate: a multivariate fit takes the options Seed, Start and Burn.');
  end
end
if isempty(burn)
  burn = 500 * strcmp(start, 'unconditional');
end
[Y, C, EH] = mv_paths(fit, T + burn, N, seed, 'volsimulate', start);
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
