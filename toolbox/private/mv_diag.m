function d = mv_diag(fit, lags, options)
% The diagnostics of a multivariate fit of MVOLFIT: the portmanteau tests
% of its decorrelated residuals, and each series' VOLDIAG at the fit's
% estimates.
%
% The residuals u(t) (each series' over its volatility) are decorrelated
% by the inverse of the lower Cholesky factor of the day's correlation,
% w(t) = inv(chol(R(t), 'lower')) u(t), independent with identity
% covariance where the model is right.  Hosking's multivariate
% portmanteau statistic at m lags,
%   Q(m) = T^2 sum_j tr(C_j' inv(C_0) C_j inv(C_0)) / (T - j), j = 1..m,
% with C_j the lag-j autocovariance matrix of the series tested, is
% compared with chi-square with d^2 m degrees of freedom (d the series'
% dimension; the estimates' effect is not taken off), on w (the means), on
% w.^2 (the variances) and on the products w_i w_j, i < j (the
% correlations' dynamics); for a fit with t errors on w's normal scores.
%
% Each series' diagnostics: its margin refitted by VOLFIT at the fit's
% estimates ('Optimise', false; the t margin of the multivariate t with
% the fit's nu), checked to give the fit's variances; where a margin is
% not a VOLFIT model (spillovers) its entry is empty and note says why.
K = fit.K;
T = size(fit.u, 1);
W = zeros(T, K);
for t = 1:T
  if isempty(fit.Rt)
    R = fit.R;
  else
    R = fit.Rt(:, :, t);
  end
  W(t, :) = (chol(R, 'lower') \ fit.u(t, :)')';
end
[i, j] = find(tril(true(K), -1));
d.decorrelated = W;
W = normal_scores(W, fit);  % with t errors, their normal scores
d.hosking_w = hosking(W, lags);
d.hosking_w2 = hosking(W .^ 2, lags);
d.hosking_cross = hosking(W(:, i) .* W(:, j), lags);
[margins, d.note] = mv_margins(fit);
d.series = {};
if ~isempty(margins)
  d.series = cellfun(@(m) voldiag(m, options{:}), num2cell(margins), 'UniformOutput', false);
  d.series = [d.series{:}];
end
end

% Hosking's portmanteau test of the columns of X at each lag in lags.
function r = hosking(X, lags)
[T, k] = size(X);
r = struct('lag', lags, 'statistic', NaN(size(lags)), 'pvalue', NaN(size(lags)), 'dof', k ^ 2 * lags);
if k == 0
  return
end
X = X - mean(X, 1);
C0 = X' * X / T;
if rcond(C0) < 1e-12
  return
end
terms = zeros(1, max(lags));
for lag = 1:max(lags)
  C = X(lag + 1:end, :)' * X(1:end - lag, :) / T;
  terms(lag) = trace(C' * (C0 \ C) / C0) / (T - lag);
end
Q = T ^ 2 * cumsum(terms);
r.statistic = Q(lags);
r.pvalue = gammainc(r.statistic / 2, r.dof / 2, 'upper');
end
