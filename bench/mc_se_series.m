function row = mc_se_series(seed, fit, H, mfit, w)
% One seed of MC_SE: the univariate fit's forecast (default paths) at
% every horizon to H, its VaR, ES, cumulative VaR and ES and their
% reported standard errors (each H x levels, stacked), and the
% multivariate fit's portfolio VaR and ES (weights w) and correlations
% with theirs.
f = volforecast(fit, H, 'Seed', seed);
g = volforecast(mfit, H, 'Weights', w, 'Seed', seed);
values = [f.VaR(:); f.ES(:); f.VaR_cumulative(:); f.ES_cumulative(:); g.portfolio.VaR(:); g.portfolio.ES(:); ...
          g.correlation(:)];
ses = [f.VaR_se(:); f.ES_se(:); f.VaR_cumulative_se(:); f.ES_cumulative_se(:); g.portfolio.VaR_se(:); ...
       g.portfolio.ES_se(:); g.correlation_se(:)];
row = [values(:)', ses(:)'];
end
