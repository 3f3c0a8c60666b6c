function row = mvoltest_size_series(s, K, dist, options, dynamic, T, B, test, spill)
% One series of MVOLTEST_SIZE: K series of T observations without
% spillovers (GARCH(1,1) variances, constant or dynamic correlation, errors
% normal or t(6); or with the spillovers spill of series 2 in 1 and 3 in 2) simulated by mvolpaths, fitted jointly by
% mvolfit(y, options{:}); for test 'lm' mvoltest's chi-square p-values of
% the two LM forms, the outer product's by the bootstrap of B replicates
% and the robust form's by its default resampling, for 'lr' the
% likelihood-ratio test of the constant against the
% dynamic correlation (both fitted; its default p-value, whether the
% statistic is 0, its bootstrap p-value with B > 0, its chi-square one); for 'diag' voldiag's portmanteau p-values (on w,
% w^2 and the products, lags 1, 5 and 10); for 'cc' the regression test of
% constant correlation's p-values (5 lags, 1 lag); as a row (NaN where a fit
% failed).
R = [1 0.5 0.3; 0.5 1 0.4; 0.3 0.4 1];
R = R(1:K, 1:K);
mu = [0.05 0.03 0.04];
omega = [0.02 0.03 0.01];
A = diag([0.08 0.06 0.05]);
B1 = diag([0.9 0.9 0.93]);
[mu, omega, A, B1] = deal(mu(1:K), omega(1:K), A(1:K, 1:K), B1(1:K, 1:K));
if nargin < 9
  spill = 0;
end
% Spillovers: the news of series 2 in series 1's variance, of 3 in 2's
% (A upper triangular, so its eigenvalues stay those of the diagonal).
A = A + spill * diag(ones(K - 1, 1), 1);
correlation = 'constant';
if dynamic
  correlation = 'dynamic';
end
% The engine's layout of the model simulated, from a fit that stops at once.
randn('state', 1);
layout = getfield(mvolfit(randn(300, K), 'Correlation', correlation, 'Dist', dist, 'SE', false, 'MaxEval', 1, ...
                          'Spillover', spill > 0, 'Progress', false), 'layout');
theta = zeros(layout.n, 1);
theta(layout.mu) = mu;
theta(layout.omega) = omega;
for j = 1:layout.per
  theta(layout.A(j)) = A(layout.cell(j, 1), layout.cell(j, 2));
  theta(layout.B(j)) = B1(layout.cell(j, 1), layout.cell(j, 2));
end
[upast, Qpast, Qbar] = deal([]);
if dynamic
  theta(layout.corr) = [0.03 0.95];
  [upast, Qpast, Qbar] = deal(zeros(1, K), R, R);
else
  F = chol(R)';
  C = F ./ repmat(diag(F), 1, K);
  theta(layout.corr) = C(tril(true(K), -1));
end
theta(layout.shape) = 6;
hbar = (eye(K) - A - B1) \ omega(:);
y = mvolpaths(layout.setup, theta, [T + 500, 1, 7919 + s], [hbar', hbar'], upast, Qpast, Qbar);
row = NaN(1, 4 + 5 * strcmp(test, 'diag'));
try
  fitted = correlation;
  if strcmp(test, 'lr')
    fitted = 'constant';  % (against the dynamic model: its power on DCC series)
  end
  fit = mvolfit(y(501:end, :), 'Correlation', fitted, options{:}, 'SE', false, 'Progress', false);
  if ~fit.converged
    return
  end
  if strcmp(test, 'diag')
    d = voldiag(fit);
    row = [d.hosking_w.pvalue, d.hosking_w2.pvalue, d.hosking_cross.pvalue];
  elseif strcmp(test, 'cc')
    row = [mvoltest(fit).constant_correlation.pvalue, mvoltest(fit, 'Lags', 1).constant_correlation.pvalue, NaN, NaN];
  elseif strcmp(test, 'lm')
    t = mvoltest(fit, 'Progress', false);
    row([1 2 4]) = [t.spillover_lm.pvalue, t.spillover_lm_robust.pvalue_asymptotic, t.spillover_lm_robust.pvalue];
    if B > 0
      row(3) = getfield(mvoltest(fit, 'Bootstrap', B, 'Seed', s, 'Progress', false), 'spillover_lm', 'pvalue');
    end
  else
    general = mvolfit(y(501:end, :), 'Correlation', 'dynamic', options{:}, 'SE', false, 'Progress', false);
    if ~general.converged
      return
    end
    lr = mvoltest(fit, general).lr;
    row([1 2 4]) = [lr.pvalue, lr.statistic == 0, lr.pvalue_asymptotic];
    if B > 0
      row(3) = mvoltest(fit, general, 'Bootstrap', B, 'Seed', s, 'Progress', false).lr.pvalue;
    end
  end
catch
end
end
