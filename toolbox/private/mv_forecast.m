function f = mv_forecast(fit, H, levels, paths, seed, weights, X, XV)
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
[X, XV] = mv_regressors(fit, X, XV, H, 0, 'volforecast');
[Y, C, EH, EH_se] = mv_paths(fit, H, paths, seed, 'volforecast', 'last', X, XV);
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
  s(d) = EH_se(k, :);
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
% The portfolio's variance.
pv = zeros(H, 1);
for k = 1:H
  pv(k) = w' * cov(:, :, k) * w;
end
if own_margins(fit)
  f = margin_forecast(fit, Y, cov, se, EH, correlation, correlation_se, w, pv, levels, paths, seed);
  return
end
mu = zeros(K, 1);
if ~isempty(fit.mu)
  mu = fit.mu;
end

% The portfolio.
pm = w' * mu;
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

% The forecasts of a fit over each series' own model ('Margins', or a
% copula): the portfolio's return has no closed form at any horizon (a
% sum of dependent margins of other laws), so its VaR and ES, one-period
% and cumulative, are the paths' sample quantile and the mean below it,
% with their Monte Carlo standard errors; the means the paths' (mean_se).
function f = margin_forecast(fit, Y, cov, se, EH, correlation, correlation_se, w, pv, levels, paths, seed)
[H, K, N] = size(Y);
mu = reshape(mean(Y, 3), H, K);
mu_se = reshape(std(Y, 0, 3), H, K) / sqrt(N);
returns = reshape(sum(Y .* repmat(reshape(w, 1, K), [H, 1, N]), 2), H, N);
[VaR, ES, VaR_se, ES_se] = sample_tail(returns, levels);
[VaRc, ESc, VaRc_se, ESc_se] = sample_tail(cumsum(returns, 1), levels);
portfolio = struct('weights', w, 'mean', mu * w, 'variance', pv, 'volatility', sqrt(pv), 'VaR', VaR, 'ES', ES, ...
                   'VaR_cumulative', VaRc, 'ES_cumulative', ESc, 'VaR_se', VaR_se, 'ES_se', ES_se, ...
                   'VaR_cumulative_se', VaRc_se, 'ES_cumulative_se', ESc_se);
method = struct('variance', 'each margin''s closed form where it has one, else the mean of simulated paths', ...
                'covariance', 'horizon 1 known; beyond it the mean of simulated paths', ...
                'portfolio', 'the simulated paths'' sample quantile and the mean below it, at every horizon');
f = struct('horizon', (1:H)', 'origin', fit.nobs, 'variance', EH, 'volatility', sqrt(EH), 'covariance', cov, ...
           'covariance_se', se, 'correlation', correlation, 'correlation_se', correlation_se, 'mean', mu, ...
           'mean_se', mu_se, 'levels', levels, 'portfolio', portfolio, ...
           'method', method, 'paths', paths, 'seed', seed, 'model', fit.model, 'dist', fit.dist, 'K', K, ...
           'series', {series_names(fit)});
end

% The alpha-quantile of each row's values (the ceil(alpha N)-th smallest)
% and the mean of those at or below it, with their standard errors: the
% quantile's sqrt(alpha (1 - alpha) / N) over the density there (from the
% spacing of the order statistics m either side, m a quarter of the rank
% and at most sqrt(N)), the shortfall's
% sqrt((var(x | x <= q) + (1 - alpha) (q - ES)^2) / (alpha N)).
function [VaR, ES, VaR_se, ES_se] = sample_tail(X, levels)
[H, N] = size(X);
S = sort(X, 2);
[VaR, ES, VaR_se, ES_se] = deal(zeros(H, numel(levels)));
for j = 1:numel(levels)
  a = levels(j);
  i = max(1, ceil(a * N));
  m = max(1, round(min(sqrt(N), i / 4)));
  lo = max(1, i - m);
  hi = min(N, i + m);
  q = S(:, i);
  below = S(:, 1:i);
  VaR(:, j) = q;
  ES(:, j) = mean(below, 2);
  density = (hi - lo) / N ./ (S(:, hi) - S(:, lo));
  VaR_se(:, j) = sqrt(a * (1 - a) / N) ./ density;
  v = var(below, 0, 2);
  if i == 1
    v = zeros(H, 1);
  end
  ES_se(:, j) = sqrt((v + (1 - a) * (q - ES(:, j)) .^ 2) / (a * N));
end
end
