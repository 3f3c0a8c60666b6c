function sub = mv_at(fit, origin)
% A multivariate fit of MVOLFIT as of observation origin: its parameters
% filtering its data up to there ('Optimise', false), from the presample
% the fit used (given, or each series' mean squared residual at its
% mean), so that the variances are the fit's own.
if origin == fit.nobs
  sub = fit;
  return
end
dcc = {};
if strcmp(fit.correlation, 'dynamic')
  dcc = [{'DCC', fit.dcc, 'Asymmetric', asymmetric_news(fit)}, dcc_conventions(fit)];
end
if own_margins(fit)
  % Each margin filtered at its parameters, the correlation at its.
  specs = arrayfun(@(f) [{f.model}, through(f.options, origin)], fit.first, 'UniformOutput', false);
  joint = {'Copula', fit.copula};
  if strcmp(fit.copula, 'none')
    joint = {'Dist', fit.dist};
  end
  sub = mvolfit(fit.y(1:origin, :), 'Correlation', fit.correlation, dcc{:}, 'Margins', specs, joint{:}, ...
                'Start', fit.params, 'Optimise', false, 'SE', false, 'Progress', false, 'Names', fit.series);
  return
end
if strcmp(fit.mean, 'arma')
  error('vol:volforecast:options', 'volforecast: Origin takes a multivariate fit with a constant or zero mean, not an ARMA one.');
end
presample = fit.presample;
if isempty(presample)
  e = fit.e;
  if ~isempty(fit.mu)
    e = e - fit.mu(:)';
  end
  presample = mean(e .^ 2, 1)';
end
sub = mvolfit(fit.y(1:origin, :), 'Correlation', fit.correlation, dcc{:}, 'Spillover', fit.spillover, ...
              'P', fit.P, 'Dist', fit.dist, 'Mean', fit.mean, 'Start', fit.params, 'Optimise', false, ...
              'Presample', presample, 'SE', false, 'Progress', false, 'Names', fit.series);
end

% A margin's options with its regressors (X, XVar) up to the origin.
function o = through(o, origin)
for i = find(ismember(lower(o(1:2:end)), {'x', 'xvar'}))
  o{2 * i} = o{2 * i}(1:origin, :);
end
end
