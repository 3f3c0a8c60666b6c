function row = compare_size_series(s, T, phi, B)
% One sample of COMPARE_SIZE.  phi >= 0: three models' losses with the
% same mean, a common shock and each its own AR(1) noise (phi), the loss
% differences autocorrelated; phi < 0 (the power designs): on T
% standardised t(4) returns, the losses of their true forecast, the
% normal's and the t(6)'s: the quantile loss of the 1% VaR (phi -1), or
% the joint loss FZ0 of the 2.5% VaR and ES (phi -2).  The row: whether Diebold-Mariano rejects models 1
% and 2 at 5% (self-normalised, then Bartlett with the default lags of
% before, floor(4 (T / 100)^(2/9))), and whether the model confidence set
% at 10% leaves a model out (under the null) or model 2 out (the power
% design).
if phi >= 0
  sim = volsimulate(struct('model', 'garch', 'params', [0 1 0 0]), T + 50, 4, 'Start', 'unconditional', 'Burn', 0, ...
                    'Seed', 10000 * T + 100 * round(10 * phi) + s);
  Z = filter(1, [1 -phi], sim.z(:, 1:3));
  L = 1 + sim.z(51:end, 4) + 0.5 * Z(51:end, :);
else
  sim = volsimulate(struct('model', 'garch', 'dist', 't', 'params', [0 1 0 0 4]), T, 1, 'Start', 'unconditional', ...
                    'Burn', 0, 'Seed', 20000 * T + s);
  y = sim.z;
  laws = {'t', 4; 'normal', []; 't', 6};
  a = 0.01 + 0.015 * (phi < -1);
  q = cellfun(@(d, k) voldist('quantile', d, k, a), laws(:, 1), laws(:, 2))';
  if phi < -1
    % FZ0, the joint loss of VaR and ES
    e = cellfun(@(d, k) voldist('es', d, k, a), laws(:, 1), laws(:, 2))';
    L = -(y < q) .* (q - y) ./ (a * e) + q ./ e + log(-e) - 1;
  else
    L = (a - (y < q)) .* (y - q);
  end
end
self = volcompare(L, 'Replicates', B, 'Seed', s);
bartlett = volcompare(L, 'Replicates', 99, 'Seed', s, 'Lags', floor(4 * (T / 100) ^ (2 / 9)));
left = ~all(self.mcs.included);
if phi < 0
  left = ~self.mcs.included(2);
end
row = [self.dm.pvalue(1, 2) < 0.05, bartlett.dm.pvalue(1, 2) < 0.05, left];
end
