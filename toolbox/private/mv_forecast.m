function f = mv_forecast(fit, H, varargin)
% VOLFORECAST of a multivariate fit of MVOLFIT: the variances,
% covariances and correlations for horizons 1 to H, and the VaR and
% expected shortfall of a portfolio.
%   Variances: E h in closed form (the recursion with each future squared
%   residual at its expected value, MVOLPATHS) at every horizon.
%   Covariances and correlations: at horizon 1 known at the origin; beyond
%   it the mean of the simulated paths' conditional covariances (E of
%   sqrt(h_i h_j) R_ij has no closed form), the correlation that of the
%   covariance forecast.  The portfolio w' y: its VaR and ES at horizon 1
%   in closed form (w' y is normal, or t with the model's nu, with
%   variance w' Sigma w), beyond it and cumulated from the paths.

if isempty(H)
  H = 10;
end
if ~isnumeric(H) || ~isscalar(H) || ~(H >= 1) || H ~= round(H)
  error('volforecast:usage', 'volforecast: the horizon H must be a positive whole number.');
end
K = fit.K;
levels = [0.01 0.05]; paths = 10000; seed = 0; w = ones(K, 1) / K;
if mod(numel(varargin), 2) ~= 0
  error('volforecast:options', 'volforecast: options come in name-value pairs.');
end
for k = 1:2:numel(varargin)
  name = varargin{k};
  value = varargin{k + 1};
  if ~ischar(name)
    error('volforecast:options', 'volforecast: option names must be strings.');
  end
  switch lower(name)
    case 'levels'
      if ~isnumeric(value) || isempty(value) || any(~(value(:) > 0 & value(:) < 1))
        error('volforecast:options', 'volforecast: Levels must lie strictly between 0 and 1.');
      end
      levels = double(value(:)');
    case 'paths'
      if ~isnumeric(value) || ~isscalar(value) || ~(value >= 100) || value ~= round(value)
        error('volforecast:options', 'volforecast: Paths must be a whole number of at least 100.');
      end
      paths = double(value);
    case 'seed'
      seed = value;
    case 'weights'
      if ~isnumeric(value) || numel(value) ~= K || any(~isfinite(value(:)))
        error('volforecast:options', 'volforecast: Weights must be %d finite values, one per series.', K);
      end
      w = double(value(:));
    otherwise
      error('volforecast:options', 'volforecast: a multivariate fit takes Levels, Paths, Seed and Weights, not ''%s''.', name);
  end
end
[Y, C, EH] = mv_paths(fit, H, paths, seed, 'volforecast');
cov = mean(C, 4);
cov(:, :, 1) = C(:, :, 1, 1);   % known at the origin: the same in every path
se = std(C, 0, 4) / sqrt(paths);
se(:, :, 1) = 0;
for k = 1:H
  d = 1:K + 1:K * K;
  c = cov(:, :, k);
  c(d) = EH(k, :);
  cov(:, :, k) = c;
  s = se(:, :, k);
  s(d) = 0;
  se(:, :, k) = s;
end
correlation = zeros(K, K, H);
for k = 1:H
  v = sqrt(EH(k, :)');
  correlation(:, :, k) = cov(:, :, k) ./ (v * v');
end
mu = zeros(K, 1);
if ~isempty(fit.mu)
  mu = fit.mu;
end

% The portfolio.
pm = w' * mu;
pv = zeros(H, 1);
for k = 1:H
  pv(k) = w' * cov(:, :, k) * w;
end
returns = squeeze(sum(Y .* repmat(reshape(w, 1, K), [H, 1, paths]), 2));
if H == 1
  returns = returns(:)';
end
shape = fit.nu;
nl = numel(levels);
[VaR, ES, VaRc, ESc] = deal(zeros(H, nl));
sorted = sort(returns, 2);
cumulative = sort(cumsum(returns, 1), 2);
for l = 1:nl
  [VaR(:, l), ES(:, l)] = lower_tail(sorted, levels(l));
  [VaRc(:, l), ESc(:, l)] = lower_tail(cumulative, levels(l));
end
VaR(1, :) = pm + sqrt(pv(1)) * voldist('quantile', fit.dist, shape, levels);
ES(1, :) = pm + sqrt(pv(1)) * voldist('es', fit.dist, shape, levels);
VaRc(1, :) = VaR(1, :);
ESc(1, :) = ES(1, :);
portfolio = struct('weights', w, 'mean', pm, 'variance', pv, 'volatility', sqrt(pv), 'VaR', VaR, 'ES', ES, ...
                   'VaR_cumulative', VaRc, 'ES_cumulative', ESc);
method = struct('variance', 'closed form', 'covariance', 'horizon 1 known; beyond it the mean of simulated paths', ...
                'portfolio', 'horizon 1 in closed form; beyond it the simulated paths');
f = struct('horizon', (1:H)', 'origin', fit.nobs, 'variance', EH, 'volatility', sqrt(EH), 'covariance', cov, ...
           'covariance_se', se, 'correlation', correlation, 'mean', mu, 'levels', levels, 'portfolio', portfolio, ...
           'method', method, 'paths', paths, 'seed', seed, 'model', fit.model, 'dist', fit.dist, 'K', K);
end
