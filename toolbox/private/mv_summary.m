function mv_summary(x)
% VOLSUMMARY of MVOLFIT's fits and of their forecasts.

if isfield(x, 'horizon')
  forecast_table(x);
else
  fit_table(x);
end
end

function fit_table(fit)
what = 'constant correlation';
if strcmp(fit.correlation, 'dynamic')
  what = sprintf('dynamic correlation DCC(%d,%d)', fit.dcc(1), fit.dcc(2));
  if asymmetric_news(fit)
    what = sprintf('dynamic correlation, asymmetric DCC(%d,%d)', fit.dcc(1), fit.dcc(2));
  end
  conventions = dcc_conventions(fit);
  if ~isempty(conventions)
    what = sprintf('%s (recursion on %s, %s target)', what, conventions{2}, conventions{4});
  end
end
vars = sprintf('each variance a GARCH(%d,%d) of its own', fit.P, fit.P);
if fit.spillover
  vars = sprintf('variances with spillovers, %d lag(s)', fit.P);
end
errors = sprintf('%s errors, a %s mean', fit.dist, fit.mean);
own = own_margins(fit);
if own
  vars = 'each series its own model';
  errors = 'normal errors of the margins'' standardised residuals';
  if strcmp(fit.dist, 't')
    errors = 'multivariate t errors of the margins'' standardised residuals';
  end
  if ~strcmp(fit.copula, 'none')
    errors = sprintf('a %s copula of the margins'' probability integral transforms', ...
                     regexprep(fit.copula, '^gaussian$', 'Gaussian'));
  end
end
fprintf('%d series, %s, %s, %s, %d observations\n', fit.K, what, vars, errors, fit.nobs);
fprintf('Series: %s\n', numbered(series_names(fit)));
if own
  fprintf('Margins: %s\n', numbered(fit.margins));
end
fprintf('Log-likelihood %.6f   AIC %.4f   BIC %.4f   (%s fit', fit.loglik, fit.aic, fit.bic, fit.method);
if strcmp(fit.method, 'joint')
  fprintf('; the two-step fit''s log-likelihood %.6f', fit.twostep.loglik);
end
fprintf(')\n');
state = 'NOT CONVERGED: ';
if fit.converged
  state = '';
end
fprintf('%s%s; %d evaluations, %.3f s\n\n', state, fit.message, fit.iterations, fit.seconds);
fprintf('%-10s %13s %12s %8s %9s %12s\n', '', 'Estimate', 'Std. error', 't value', 'Pr(>|t|)', 'Robust s.e.');
for i = 1:numel(fit.params)
  fprintf('%-10s %13.6g %12.6g %8.3f %9.2g %12.6g\n', fit.names{i}, fit.params(i), fit.se(i), fit.tstat(i), ...
          fit.pvalue(i), fit.se_robust(i));
end
L = fit.layout;
for lag = 1:fit.P
  matrix(sprintf('A%d (row k: the news of each series in series k''s variance)', lag), fit.A(:, :, lag), ...
         se_matrix(fit, L.A((lag - 1) * L.per + (1:L.per))));
  matrix(sprintf('B%d (row k: each series'' lagged variance in series k''s)', lag), fit.B(:, :, lag), ...
         se_matrix(fit, L.B((lag - 1) * L.per + (1:L.per))));
end
if strcmp(fit.correlation, 'constant')
  S = zeros(fit.K);
  S(tril(true(fit.K), -1)) = fit.se(L.corr);
  S = S + S';
  S(1:fit.K + 1:end) = NaN;
  matrix('R, the constant correlation', fit.R, S);
else
  which = 'the standardised residuals'' uncentred correlation';
  if isfield(fit, 'target') && strcmp(fit.target, 'centred')
    which = 'the standardised residuals'' sample correlation';
  elseif isfield(fit, 'target') && strcmp(fit.target, 'shrunk')
    which = 'the nonlinear shrinkage of the first step''s standardised residuals'' second moments';
  end
  matrix(sprintf('R, the dynamic correlation''s target (%s)', which), fit.R, []);
  if asymmetric_news(fit)
    matrix('N, the negative parts'' target (their cross products on R''s scale)', fit.N, []);
  end
end
end

% The standard errors of a lag block as a K x K matrix (NaN where the
% model has no coefficient).
function S = se_matrix(fit, at)
S = NaN(fit.K);
L = fit.layout;
for j = 1:numel(at)
  S(L.cell(j, 1), L.cell(j, 2)) = fit.se(at(j));
end
end

function matrix(title, M, S)
fprintf('\n%s\n', title);
for i = 1:size(M, 1)
  row = sprintf(' %10.4g', M(i, :));
  if ~isempty(S)
    cells = arrayfun(@(v) sprintf('%9.2g', v), S(i, :), 'UniformOutput', false);
    cells(isnan(S(i, :))) = {'        -'};
    row = [row, '   (', strtrim([cells{:}]), ')'];
  end
  fprintf('%s\n', row);
end
end

% 1 name, 2 name, ...: the key to the tables' series numbers.
function s = numbered(names)
s = strjoin(arrayfun(@(k) sprintf('%d %s', k, names{k}), 1:numel(names), 'UniformOutput', false), ', ');
end

function forecast_table(f)
fprintf('Forecasts of a %d-series model with %s errors from observation %d, %d paths\n', f.K, f.dist, f.origin, f.paths);
fprintf('Series: %s\n', numbered(series_names(f)));
fprintf('Variances: %s; covariances: %s; portfolio: %s\n', f.method.variance, f.method.covariance, f.method.portfolio);
head = sprintf('%4s', 'h');
for k = 1:f.K
  head = sprintf('%s %9s', head, sprintf('vol %d', k));
end
head = sprintf('%s %10s', head, 'port. vol');
fprintf('%s%s\n', head, tail_columns(f.levels));
p = f.portfolio;
for h = 1:numel(f.horizon)
  row = sprintf('%4d%s %10.4g', h, sprintf(' %9.4g', f.volatility(h, :)), p.volatility(h));
  fprintf('%s%s\n', row, tail_columns(f.levels, p, h));
end
fprintf('(portfolio weights %s; VaR and ES: returns, a loss negative; c: cumulated over horizons 1..h)\n', ...
        mat2str(p.weights', 4));
fprintf('\nCorrelation at horizon %d\n', numel(f.horizon));
fprintf('%s\n', sprintf([repmat(' %8.4f', 1, f.K), '\n'], f.correlation(:, :, end)'));
end
