function row = es_size_series(s, design, n, alpha, R)
% One sample of ES_SIZE: n returns with unit variance drawn from the
% design's law (design{2}, shape design{3}), tested against the VaR and ES
% of the law forecast (design{4}, shape design{5}) at alpha; the p-values
% of volbacktest's tests of the forecast laws, and of McNeil and Frey's
% test by its bootstrap, as a row, and Z2's statistic last.
[~, truth, shape, dist, given] = design{:};
draws = volsimulate(struct('model', 'garch', 'dist', truth, 'params', [0 1 0 0, shape]), n, 1, ...
                    'Start', 'unconditional', 'Burn', 0, 'Seed', 7000 + s);
y = draws.z;
one = ones(n, 1);
v = voldist('quantile', dist, given, alpha) * one;
e = voldist('es', dist, given, alpha) * one;
bt = volbacktest(y, v, alpha, 'ES', e, 'Volatility', one, 'Distribution', {dist, given}, 'MonteCarlo', R, 'Seed', s);
plain = volbacktest(y, v, alpha, 'ES', e, 'MonteCarlo', R, 'Seed', s);
row = [bt.es.pvalue, plain.es.pvalue, bt.z1.pvalue, bt.z2.pvalue, bt.z3.pvalue, bt.de.pvalue, bt.de_cond.pvalue, ...
       bt.pof.pvalue, bt.z2.statistic];
end
