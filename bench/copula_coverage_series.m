function row = copula_coverage_series(seed, set, T, truth, setup, theta, n)
% One series of COPULA_COVERAGE's set: simulated, fitted; hits of each parameter's interval (NaN
% row where the fit fails or does not converge).
row = NaN(1, n);
K = 3;
burn = 500;
upast = []; Qpast = []; Qbar = [];
if strcmp(set.correlation, 'dynamic')
  upast = zeros(1, K);
  Qpast = truth.R;
  Qbar = truth.R;
end
x = mvolpaths(setup, theta, [T + burn, 1, seed], ones(1, 2 * K), upast, Qpast, Qbar);
y = zeros(T + burn, K);
for k = 1:K
  p = voldist('cdf', set.joint, truth.nu(strcmp(set.joint, 't')), x(:, k));
  z = voldist('quantile', 't', truth.margin_nu, min(max(p, realmin), 1 - eps / 2));
  s = volsimulate(struct('model', 'garch', 'dist', 't', 'params', truth.margin), T + burn, 1, 'Shocks', z, ...
                  'Start', 'unconditional', 'Burn', 0, 'Seed', seed);
  y(:, k) = s.y;
end
y = y(burn + 1:end, :);
try
  fit = mvolfit(y, 'Correlation', set.correlation, 'Copula', set.copula, 'Margins', {'garch', 'Dist', 't'});
catch
  return
end
if ~fit.converged
  return
end
row = abs(fit.params' - truth.reported') <= 1.96 * fit.se';
end
