function row = diag_size_series(s, model, dist, theta, fitted, options, T, B)
% One series of DIAG_SIZE: simulated from the model given, fitted by
% volfit(y, fitted{:}, options{:}), the p-values of voldiag's tests as a
% row (NaN where the fit did not converge), and with B > 0 their
% bootstrap p-values after them.
given = struct('model', model, 'dist', dist, 'params', theta);
sim = volsimulate(given, T, 1, 'Start', 'unconditional', 'Burn', 500, 'Seed', 5000 + s);
fit = volfit(sim.y, fitted{:}, options{:});
row = NaN(1, 19 * (1 + (B > 0)));
if ~fit.converged
  return
end
p = @(d) [d.ljungbox_z.pvalue, d.ljungbox_z2.pvalue, d.archlm.pvalue, d.signbias.pvalue', d.nyblom.pvalue(end), ...
          d.pearson.pvalue(1:3), d.pearson.pvalue_chisquare(1:3)];
row(1:19) = p(voldiag(fit));
if B > 0
  row(20:38) = p(voldiag(fit, 'Bootstrap', B, 'Seed', s, 'Progress', false));
end
end
