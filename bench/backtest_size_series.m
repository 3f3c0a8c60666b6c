function row = backtest_size_series(s, n, truth, shape, alpha, R)
% One sample of BACKTEST_SIZE: n returns with unit variance drawn from the
% law named (truth, shape), tested against the normal's alpha-quantiles
% and expected shortfalls (a column per level); the p-values of
% volbacktest's tests, level by level, the Monte Carlo ones (bootstrap for
% the ES test) then the asymptotic ones, and the multinomial test's two
% last.
tests = {'pof', 'ind', 'cc', 'tuff', 'duration', 'dq', 'es'};
draws = volsimulate(struct('model', 'garch', 'dist', truth, 'params', [0 1 0 0, shape]), n, 1, ...
                    'Start', 'unconditional', 'Burn', 0, 'Seed', 9000 + s);
q = -sqrt(2) * erfcinv(2 * alpha);
es = -exp(-q .^ 2 / 2) / sqrt(2 * pi) ./ alpha;
bt = volbacktest(draws.z, ones(n, 1) * q, alpha, 'ES', ones(n, 1) * es, 'MonteCarlo', R, 'Seed', s);
row = [];
for l = 1:numel(alpha)
  mc = cellfun(@(t) bt(l).(t).pvalue, tests);
  asym = cellfun(@(t) asymptotic(bt(l).(t)), tests);
  row = [row, mc, asym];
end
row = [row, bt(1).multinomial.pvalue, asymptotic(bt(1).multinomial)];
end

function p = asymptotic(t)
p = t.pvalue;
if isfield(t, 'pvalue_asymptotic')
  p = t.pvalue_asymptotic;
end
end
