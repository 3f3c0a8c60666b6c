function f = mv_forecast(fit, H, levels, paths, seed, weights)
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

K = fit.K;
w = weights;
if isempty(w)
  w = ones(K, 1) / K;
elseif ~isnumeric(w) || numel(w) ~= K || any(~isfinite(w(:)))
  error('vol:volforecast:options', 'volforecast: Weights must be %d finite values, one per series.', K);
end
w = double(w(:));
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
           'method', method, 'paths', paths, 'seed', seed, 'model', fit.model, 'dist', fit.dist, 'K', K, ...
           'series', {series_names(fit)});
end
