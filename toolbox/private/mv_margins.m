function [margins, note] = mv_margins(fit)
% Each series of a multivariate fit of MVOLFIT as its VOLFIT model at the
% fit's estimates ('Optimise', false; the t margin of the multivariate t
% with the fit's nu), checked to give the fit's variances: a struct array
% of fits, or [] and a note where a margin is not a univariate model (a
% fit with spillovers) or does not give them.  A fit with each series'
% own model ('Margins', or a copula) has them in fit.first.
margins = [];
note = '';
if own_margins(fit)
  margins = fit.first;  % each series' own fit
  return
end
if fit.spillover
  note = 'the margins of a model with spillovers are not univariate models: no series diagnostics';
  return
end
each = cell(1, fit.K);
dist = {'Dist', 'normal'};
if strcmp(fit.dist, 't')
  dist = {'Dist', 't'};
end
for k = 1:fit.K
  first = fit.first(k);
  theta = first.params(:)';
  at = @(prefix) find(strncmp(first.names, prefix, numel(prefix)));
  theta(at('omega')) = fit.omega(k);
  theta(at('alpha')) = squeeze(fit.A(k, k, :))';
  theta(at('beta')) = squeeze(fit.B(k, k, :))';
  if ~isempty(fit.mu)
    theta(at('mu')) = fit.mu(k);
  end
  if strcmp(fit.dist, 't')
    theta(end + 1) = fit.nu;
  end
  margin = volfit(fit.y(:, k), 'garch', first.options{:}, dist{:}, 'Start', theta, 'Optimise', false, 'Scores', true);
  h = fit.h(:, k);
  rows = numel(margin.h) - numel(h) + 1:numel(margin.h);
  if max(abs(margin.h(rows) - h)) > 1e-8 * max(h)
    note = 'the margins refitted at the estimates do not give the fit''s variances: no series diagnostics';
    return
  end
  each{k} = margin;
end
margins = [each{:}];
end
