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
% The correlation of the covariance forecast: its standard error the
% covariance's over the closed-form variances' roots.
[correlation, correlation_se] = deal(zeros(K, K, H));
for k = 1:H
  v = sqrt(EH(k, :)');
  correlation(:, :, k) = cov(:, :, k) ./ (v * v');
  correlation_se(:, :, k) = se(:, :, k) ./ (v * v');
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
% Given a path's past, w' y is w' mu plus the root of w' C w times a
% standardised normal or t (a multivariate t's margins are t with its
% nu): VaR and ES beyond horizon 1 by the paths' mixture (MIXTURE_TAIL),
% the cumulative return's with the path's sum so far added.
returns = reshape(sum(Y .* repmat(reshape(w, 1, K), [H, 1, paths]), 2), H, paths);
ps = reshape(sqrt(max(sum(sum(C .* repmat(w * w', [1, 1, H, paths]), 1), 2), 0)), H, paths);
shape = fit.nu;
nl = numel(levels);
beyond = 2:H;
[VaR, ES, VaR_se, ES_se] = deal(zeros(H, nl));
VaR(1, :) = pm + sqrt(pv(1)) * voldist('quantile', fit.dist, shape, levels);
ES(1, :) = pm + sqrt(pv(1)) * voldist('es', fit.dist, shape, levels);
[VaRc, ESc, VaRc_se, ESc_se] = deal(VaR, ES, VaR_se, ES_se);
[VaR(beyond, :), ES(beyond, :), VaR_se(beyond, :), ES_se(beyond, :)] = ...
    mixture_tail(pm + zeros(H - 1, paths), ps(beyond, :), fit.dist, shape, levels);
before = cumsum(returns(1:end - 1, :), 1);
[VaRc(beyond, :), ESc(beyond, :), VaRc_se(beyond, :), ESc_se(beyond, :)] = ...
    mixture_tail(before + pm, ps(beyond, :), fit.dist, shape, levels);
portfolio = struct('weights', w, 'mean', pm, 'variance', pv, 'volatility', sqrt(pv), 'VaR', VaR, 'ES', ES, ...
                   'VaR_cumulative', VaRc, 'ES_cumulative', ESc, 'VaR_se', VaR_se, 'ES_se', ES_se, ...
                   'VaR_cumulative_se', VaRc_se, 'ES_cumulative_se', ESc_se);
method = struct('variance', 'closed form', 'covariance', 'horizon 1 known; beyond it the mean of simulated paths', ...
                'portfolio', 'horizon 1 in closed form; beyond it the paths'' mixture (conditional Monte Carlo)');
f = struct('horizon', (1:H)', 'origin', fit.nobs, 'variance', EH, 'volatility', sqrt(EH), 'covariance', cov, ...
           'covariance_se', se, 'correlation', correlation, 'correlation_se', correlation_se, 'mean', mu, 'levels', levels, 'portfolio', portfolio, ...
           'method', method, 'paths', paths, 'seed', seed, 'model', fit.model, 'dist', fit.dist, 'K', K, ...
           'series', {series_names(fit)});
end
