function row = mz_size_series(s, n, dist, shape, scale, R)
% One sample of the Mincer-Zarnowitz part of BACKTEST_SIZE: n returns of a
% GARCH(1,1) (omega 0.05, alpha 0.1, beta 0.85; the law named) tested
% against its own variances times scale (1: the null); the p-values of
% bt.mz by the ratios resampled, by the forecast law's draws, and by
% chi-square, as a row.
theta = [0 0.05 0.1 0.85, shape];
g = volsimulate(struct('model', 'garch', 'dist', dist, 'params', theta), n, 1, 'Burn', 500, 'Seed', 11000 + s);
sd = sqrt(scale * g.h);
v = sd * voldist('quantile', dist, shape, 0.01);
plain = volbacktest(g.y, v, 0.01, 'Volatility', sd, 'MonteCarlo', R, 'Seed', s);
lawful = volbacktest(g.y, v, 0.01, 'Volatility', sd, 'Distribution', {dist, shape}, 'MonteCarlo', R, 'Seed', s);
row = [plain.mz.pvalue, lawful.mz.pvalue, plain.mz.pvalue_asymptotic];
end
