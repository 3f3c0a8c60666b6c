function options = mv_refit_options(fit, same_data)
% MVOLFIT's options that fit a model as fit was fitted: its variances (or
% each series' own model cell, its copula), its correlation with its
% conventions, its errors, its method and composite likelihood, and what
% its Fix held.  With same_data (a refit of the fit's own series) the
% presample values too; without (other series, as a bootstrap's), each
% refit takes its own.
if own_margins(fit)
  specs = arrayfun(@(f) [{f.model}, split_options(f.options, {'scores', 'start', 'optimise'})], fit.first, ...
                   'UniformOutput', false);
  options = {'Margins', specs, 'Correlation', fit.correlation, 'Copula', fit.copula};
  if strcmp(fit.copula, 'none')
    options = [options, {'Dist', fit.dist}];
  end
else
  options = {'P', fit.P, 'Correlation', fit.correlation, 'Dist', fit.dist, 'Mean', fit.mean, 'Spillover', fit.spillover, ...
             'Method', fit.method};
  if strcmp(fit.mean, 'arma')
    options = [options, {'AR', fit.AR, 'MA', fit.MA}];
  end
  if same_data && ~isempty(fit.presample)
    options = [options, {'Presample', fit.presample}];
  end
end
if strcmp(fit.correlation, 'dynamic')
  options = [options, {'DCC', fit.dcc, 'Asymmetric', asymmetric_news(fit)}, dcc_conventions(fit)];
end
if isfield(fit, 'composite') && ~strcmp(fit.composite, 'none')
  options = [options, {'Composite', fit.composite}];
end
if isfield(fit, 'fixed') && ~isempty(fit.fixed)
  held = [fit.fixed(:)'; num2cell(fit.params(ismember(fit.names, fit.fixed))')];
  options = [options, {'Fix', held(:)'}];
end
options = [options, {'SE', false, 'Progress', false}];
end
