% Tests of mvolfit's fits over each series' own volfit model ('Margins')
% and of its copulas, in GNU Octave, on the European indices:
% - over GARCH(1,1) margins the same fit as the two-step fit over the
%   engine's GARCH variances (estimates, log-likelihood and standard
%   errors: the cross derivatives found by differences here, in closed
%   form there);
% - the Gaussian copula over normal margins is the normal DCC (the
%   copula's density times the margins' is the multivariate normal's);
% - each copula's log-likelihood written out here from its definition:
%   the margins' PITs through an independent quantile (the incomplete
%   beta's inverse for the t), the correlation's recursion (mv_loglik
%   over unit variances) and the copula's margins' densities;
% - the nested ones ordered, the summary, the diagnostics, the refusals.
%
%   octave-cli test_margins.m <module dir> <eu-stock-markets.csv> <scratch dir>
1;

% 'a', 'b' and 'c': the registry's lists as the refusals give them.
function s = names_of(names)
s = sprintf('''%s'', ', names{1:end - 1});
s = sprintf('%s and ''%s''', s(1:end - 2), names{end});
end

% A copula fit's log-likelihood from its definition: the margins' own
% (each refitted at its estimates), the copula's scores x of the margins'
% PITs, the correlation's density of x over unit variances (mv_loglik),
% less the copula's margins' densities.  With at_nu, the correlation's
% constant form refitted at the fit's nu (the uncentred correlation of
% x is not the t copula's maximum: the profile's at another nu needs the
% correlation's maximum there, here from fminsearch over it).
function ll = copula_loglik(Y, fit, at_nu)
if nargin < 3
  at_nu = false;
end
K = fit.K;
T = size(Y, 1);
rows = T - size(fit.u, 1) + 1:T;
x = zeros(numel(rows), K);
margins = 0;
for k = 1:K
  f = fit.first(k);
  again = volfit(Y(:, k), f.model, f.options{:}, 'Start', f.params', 'Optimise', false);
  margins = margins + again.loglik;
  shape = f.params(numel(f.params) - shape_count(f.dist) + 1:end);
  p = voldist('cdf', again.dist, shape, again.z(rows));
  if strcmp(fit.copula, 'gaussian')
    x(:, k) = sqrt(2) * erfinv(2 * p - 1);
  else
    x(:, k) = t_quantile(p, fit.nu);
  end
end
unit = fit;
unit.mu = [];
unit.P = 1;
unit.omega = ones(K, 1);
unit.A = zeros(K, K);
unit.B = zeros(K, K);
unit.presample = ones(K, 1);
if at_nu && strcmp(fit.correlation, 'dynamic')
  best = fminsearch(@(ab) away(x, with_ab(unit, ab)), [fit.a; fit.b], optimset('TolX', 1e-8, 'TolFun', 1e-8));
  unit = with_ab(unit, best);
elseif at_nu
  c0 = fit.R(tril(true(K), -1));
  best = fminsearch(@(c) away(x, with_R(unit, c)), c0, optimset('TolX', 1e-8, 'TolFun', 1e-8));
  unit = with_R(unit, best);
end
if strcmp(fit.copula, 'gaussian')
  own = -0.5 * x .^ 2 - 0.5 * log(2 * pi);
else
  nu = fit.nu;
  own = gammaln((nu + 1) / 2) - gammaln(nu / 2) - 0.5 * log(pi * (nu - 2)) - (nu + 1) / 2 * log(1 + x .^ 2 / (nu - 2));
end
ll = margins + mv_loglik(x, unit) - sum(own(:));
end

function n = shape_count(dist)
codes = volcodes();
n = numel(codes.shapes{strcmp(dist, codes.dists)});
end

% The unit-variance t's quantile through the incomplete beta's inverse.
function x = t_quantile(p, nu)
lower = p < 0.5;
q = min(p, 1 - p);
b = betaincinv(2 * q, nu / 2, 0.5);
x = sqrt(nu * (1 ./ b - 1)) .* sqrt((nu - 2) / nu);
x(lower) = -x(lower);
end

function m = with_ab(m, ab)
m.a = ab(1);
m.b = ab(2);
end

% Minus the likelihood, Inf where the correlation is not one.
function v = away(x, m)
[~, p] = chol(m.R);
v = Inf;
if p == 0 && (strcmp(m.correlation, 'constant') || (m.a >= 0 && m.b >= 0 && m.a + m.b < 1))
  v = -mv_loglik(x, m);
end
end

function m = with_R(m, c)
K = m.K;
R = eye(K);
R(tril(true(K), -1)) = c;
m.R = R + tril(R, -1)';
end

args = argv();
addpath(args{1}, fileparts(mfilename('fullpath')));
prices = dlmread(args{2}, ',', 1, 0);
Y = 100 * diff(log(prices(:, 2:5)));
Y3 = Y(:, 1:3);

% Over GARCH(1,1) margins: the two-step fit (its names mu(k), omega(k),
% A1(k,k), B1(k,k) here alpha1(k), beta1(k), margin by margin).
for c = {'constant', 'dynamic'}
  for d = {'normal', 't'}
    what = sprintf('GARCH margins, %s, %s', c{1}, d{1});
    two = mvolfit(Y3, 'Correlation', c{1}, 'Dist', d{1}, 'Method', 'twostep');
    own = mvolfit(Y3, 'Correlation', c{1}, 'Dist', d{1}, 'Margins', 'garch');
    names = regexprep(regexprep(own.names, 'alpha1\((\d)\)', 'A1($1,$1)'), 'beta1\((\d)\)', 'B1($1,$1)');
    [~, at] = ismember(names, two.names);
    check(own.converged && all(at > 0), [what ': converged, every parameter named']);
    check(abs(own.loglik - two.loglik) < 1e-10 * abs(two.loglik), sprintf('%s: log-likelihood %.10f against %.10f', what, own.loglik, two.loglik));
    check(max(abs(own.params - two.params(at)) ./ abs(two.params(at))) < 1e-6, [what ': estimates']);
    gap = max(abs(own.se - two.se(at)) ./ two.se(at));
    check(gap < 1e-5, sprintf('%s: standard errors (%.2g)', what, gap));
    check(max(max(abs(own.h - two.h))) < 1e-12 * max(two.h(:)), [what ': variances']);
  end
end

% The shrunk target and the composite likelihood of pairs, likewise: over
% GARCH(1,1) margins the engine's two-step fits with them.
for opt = {{'Target', 'shrunk'}, {'Composite', 'all'}, {'Composite', 'adjacent', 'Dist', 't'}}
  what = sprintf('GARCH margins, %s %s', opt{1}{1:2});
  two = mvolfit(Y3, 'Correlation', 'dynamic', opt{1}{:});
  own = mvolfit(Y3, 'Correlation', 'dynamic', opt{1}{:}, 'Margins', 'garch');
  names = regexprep(regexprep(own.names, 'alpha1\((\d)\)', 'A1($1,$1)'), 'beta1\((\d)\)', 'B1($1,$1)');
  [~, at] = ismember(names, two.names);
  check(own.converged && all(at > 0) && strcmp(own.method, 'twostep'), [what ': converged, every parameter named']);
  check(abs(own.loglik - two.loglik) < 1e-10 * abs(two.loglik), sprintf('%s: log-likelihood %.10f against %.10f', what, own.loglik, two.loglik));
  check(max(abs(own.params - two.params(at)) ./ abs(two.params(at))) < 1e-6, [what ': estimates']);
  gap = max(abs(own.se - two.se(at)) ./ two.se(at));
  check(gap < 1e-5, sprintf('%s: standard errors (%.2g)', what, gap));
  check(max(max(abs(own.R - two.R))) < 1e-12 && max(max(max(abs(own.Rt - two.Rt)))) < 1e-8, [what ': target and correlations']);
end

% With Method 'joint', margins that are the engine's GARCH(P, P) with
% normal errors: the joint fit of those options.
joint = mvolfit(Y3, 'Correlation', 'dynamic', 'Margins', {'garch', 'P', 1, 'Mean', 'zero'}, 'Method', 'joint');
plain = mvolfit(Y3, 'Correlation', 'dynamic', 'Mean', 'zero');
check(isequal(joint.params, plain.params) && strcmp(joint.method, 'joint') && isempty(joint.margins), 'GARCH margins fitted jointly');

% Regressors ('X'): each series' first step fits them, as a margin's model
% cell would; forecasts take their future values, and with the same
% paths a unit more of the regressor moves the portfolio's VaR by the
% series' weight times its coefficient; rolled, each window its rows.
x = [0; Y3(1:end - 1, 1)];
fx = mvolfit(Y3, 'Correlation', 'dynamic', 'X', {x, [], []});
cell_fit = mvolfit(Y3, 'Correlation', 'dynamic', 'Margins', {{'garch', 'X', x}, 'garch', 'garch'});
alone = volfit(Y3(:, 1), 'garch', 'X', x);
check(fx.converged && isequal(fx.params, cell_fit.params) && fx.loglik == cell_fit.loglik && ...
      abs(fx.first(1).loglik - alone.loglik) < 1e-10 && strcmp(fx.names{2}, 'x1(1)'), 'X: the margins'' regressors');
f0 = volforecast(fx, 3, 'X', {zeros(3, 1), [], []}, 'Seed', 4);
f1 = volforecast(fx, 3, 'X', ones(3, 1), 'Seed', 4);
shift = f1.portfolio.VaR - f0.portfolio.VaR;
check(max(abs(shift(:) - fx.params(2) / 3)) < 1e-12, sprintf('X: future regressors move the VaR by w b (%.3g)', ...
      max(abs(shift(:) - fx.params(2) / 3))));
fails(@() volforecast(fx, 3), ['volforecast: series 1''s margin has 1 regressor(s) in its mean: give their future values ', ...
      'with ''X'', a cell of 3 (3 rows of 1 for this series, [] for a series without) or one matrix for every series ', ...
      'that has them.'], 'X: future values missing');
% From an origin, the margins filter their regressors' rows up to it.
fo = volforecast(fx, 3, 'X', {zeros(3, 1), [], []}, 'Origin', 1500, 'Seed', 4);
upto = mvolfit(Y3(1:1500, :), 'Correlation', 'dynamic', 'X', {x(1:1500), [], []}, 'Start', fx.params, 'Optimise', false);
fu = volforecast(upto, 3, 'X', {zeros(3, 1), [], []}, 'Seed', 4);
check(isequal(fo.portfolio.VaR, fu.portfolio.VaR) && isequal(fo.variance, fu.variance), 'X: forecast from an origin');
sim = volsimulate(fx, 10, 2, 'X', {zeros(10, 1), [], []}, 'Start', 'unconditional', 'Seed', 3);
check(isequal(size(sim.y), [10 3 2]) && all(isfinite(sim.y(:))), 'X: simulated');
r = volroll(Y3, 'mvolfit', 'Window', 1800, 'RefitEvery', 30, 'Correlation', 'dynamic', 'X', {x, [], []}, 'Progress', false);
w1 = mvolfit(Y3(1:1800, :), 'Correlation', 'dynamic', 'X', {x(1:1800), [], []});
check(isempty(r.failed) && numel(r.fits) == 2 && max(abs(r.params(1, :)' - w1.params) ./ abs(w1.params)) < 1e-4, ...
      'X: rolled, each window its rows');
fails(@() mvolfit(Y3, 'X', x, 'Method', 'joint'), ['mvolfit: regressors are fitted in each series'' first step: a ', ...
      'two-step fit without spillovers (leave out Method ''joint'' and Spillover).'], 'X: joint');
fails(@() mvolfit(Y3, 'X', x(1:10)), ['mvolfit: X must be a 1859-row matrix of finite values (every series'' ', ...
      'regressors) or a cell of 3 of them, one per series ([] for none).'], 'X: rows');
fails(@() volroll(Y3, 'mvolfit', 'Window', 1800, 'Margins', {{'garch', 'X', x}, 'garch', 'garch'}), ['volroll: a ', ...
      'rolled model''s regressors go in volroll''s X and XVar (each window takes its rows), not in a margin''s model cell.'], ...
      'X: rolled in a model cell');

% The Gaussian copula over normal margins: the normal DCC's fit.
for c = {'constant', 'dynamic'}
  dcc = mvolfit(Y3, 'Correlation', c{1}, 'Margins', 'garch');
  cop = mvolfit(Y3, 'Correlation', c{1}, 'Copula', 'gaussian');
  check(abs(cop.loglik - dcc.loglik) < 1e-10 * abs(dcc.loglik) && max(abs(cop.params - dcc.params) ./ abs(dcc.params)) < 1e-6, ...
        sprintf('Gaussian copula over normal margins, %s: %.10f against %.10f', c{1}, cop.loglik, dcc.loglik));
end

% Each copula's likelihood written out here, over margins that differ by
% series (and an ARMA mean, whose first days no copula sees).
specs = {{'gjr', 'Dist', 'sstd'}, {'egarch', 'Dist', 'ged'}, {'garch', 'Dist', 't', 'Mean', 'arma', 'AR', 1, 'MA', 0}};
ll = struct();
for c = {'constant', 'dynamic'}
  for cop = {'gaussian', 't'}
    what = sprintf('%s copula, %s', cop{1}, c{1});
    fit = mvolfit(Y3, 'Correlation', c{1}, 'Copula', cop{1}, 'Margins', specs);
    check(fit.converged && strcmp(fit.copula, cop{1}) && numel(fit.margins) == 3, [what ': converged']);
    mine = copula_loglik(Y3, fit);
    check(abs(mine - fit.loglik) < 1e-8 * abs(fit.loglik), sprintf('%s: the likelihood written out here %.10f against %.10f', what, mine, fit.loglik));
    check(all(isfinite(fit.se)) && all(fit.se > 0), [what ': standard errors']);
    check(size(fit.u, 1) == size(Y3, 1) - 1 && size(fit.h, 1) == size(fit.u, 1), [what ': the days every margin has']);
    ll.(cop{1}).(c{1}) = fit.loglik;
    if strcmp(cop{1}, 't')
      % nu at its profile's maximum: the copula at nu +- 2% lower.
      for step = [0.98 1.02]
        moved = fit;
        moved.nu = fit.nu * step;
        check(copula_loglik(Y3, moved, true) < fit.loglik, sprintf('%s: nu %.4f at its maximum (x %g)', what, fit.nu, step));
      end
    end
  end
end
check(ll.t.constant > ll.gaussian.constant && ll.t.dynamic > ll.gaussian.dynamic && ...
      ll.gaussian.dynamic > ll.gaussian.constant && ll.t.dynamic > ll.t.constant, 'nested copulas ordered');

% The summary names the margins and the copula; the diagnostics are the
% margins' own; the spillover test says it is not computed.
fit = mvolfit(Y3, 'Correlation', 'dynamic', 'Copula', 't', 'Margins', specs, 'Names', {'DAX', 'SMI', 'CAC'});
text = evalc('volsummary(fit)');
check(~isempty(strfind(text, 'a t copula of the margins'' probability integral transforms')) && ...
      ~isempty(strfind(text, 'Margins: 1 GJR(1,1,1) with')) && ~isempty(strfind(text, 'nu ')), 'summary');
d = voldiag(fit);
check(numel(d.series) == 3 && isequaln(d.series(2), voldiag(fit.first(2))), 'diagnostics of each margin');
t = mvoltest(fit);
check(isnan(t.spillover_lm.statistic) && ~isempty(strfind(t.spillover_lm.note, 'not computed')), 'no spillover test');

% Forecasts by simulation.  The Gaussian copula over normal margins: the
% normal DCC's variances (closed forms both) and horizon-1 correlation,
% and its portfolio's VaR and ES (closed form at horizon 1, conditional
% Monte Carlo beyond) within 4 of the copula's sample standard errors.
dcc = mvolfit(Y3, 'Correlation', 'dynamic', 'Method', 'twostep');
cop = mvolfit(Y3, 'Correlation', 'dynamic', 'Copula', 'gaussian');
fd = volforecast(dcc, 5);
fc = volforecast(cop, 5, 'Paths', 20000);
check(max(abs(fc.variance(:) - fd.variance(:)) ./ fd.variance(:)) < 1e-12 && ...
      max(max(abs(fc.correlation(:, :, 1) - fd.correlation(:, :, 1)))) < 1e-9, 'Gaussian copula: variances and correlation');
gap = max(max(abs([fc.portfolio.VaR - fd.portfolio.VaR, fc.portfolio.ES - fd.portfolio.ES]) ./ ...
              [fc.portfolio.VaR_se, fc.portfolio.ES_se]));
check(gap < 4, sprintf('Gaussian copula: the portfolio''s VaR and ES within %.2f standard errors', gap));
check(all(fc.portfolio.VaR_se(:) > 0) && all(fc.mean_se(:) > 0), 'Gaussian copula: standard errors');
% Simulated from the t copula over skewed margins: each margin's shocks
% have its mean 0 and variance 1, and the paths start from the fit's
% last state (horizon 1: each margin's own forecast).
fit = mvolfit(Y3, 'Correlation', 'dynamic', 'Copula', 't', 'Margins', {'gjr', 'Dist', 'sstd'});
s = volsimulate(fit, 1, 40000, 'Seed', 5);
y = reshape(s.y, 3, []);
h = reshape(s.h, 3, []);
for k = 1:3
  zk = (y(k, :) - fit.first(k).params(1)) ./ sqrt(h(k, :));
  m = mean(zk);
  v = var(zk);
  check(abs(m) < 5 / sqrt(40000) && abs(v - 1) < 5 * std(zk .^ 2) / sqrt(40000), sprintf('t copula paths: margin %d''s shocks (%.4f, %.4f)', k, m, v));
end
check(max(abs(reshape(s.h(1, :, 1), 3, 1) - arrayfun(@(f) volforecast(f, 1).variance(1), fit.first)')) < 1e-12, ...
      't copula paths: horizon 1 the margins'' own variance');
% At given parameters: a fit's own give its log-likelihood and variances
% back; from an origin inside the sample, horizon 1's variances are the
% fit's own of the next day (the correlation's target is then the days up
% to the origin's, as over GARCH margins: no later day enters).
for c = {'constant', 'dynamic'}
  what = sprintf('t copula, %s, at given parameters', c{1});
  fit = mvolfit(Y3, 'Correlation', c{1}, 'Copula', 't', 'Margins', specs);
  again = mvolfit(Y3, 'Correlation', c{1}, 'Copula', 't', 'Margins', specs, 'Start', fit.params, 'Optimise', false);
  check(~again.converged && abs(again.loglik - fit.loglik) < 1e-10 * abs(fit.loglik) && isequal(again.h, fit.h), ...
        sprintf('%s: %.10f against %.10f', what, again.loglik, fit.loglik));
  f = volforecast(fit, 2, 'Origin', 1500, 'Paths', 500);
  day = 1500 - (size(Y3, 1) - size(fit.h, 1));  % the row of observation 1500
  gap = max(abs(f.variance(1, :) - fit.h(day + 1, :)) ./ fit.h(day + 1, :));
  check(gap < 1e-12, sprintf('%s: from an origin, horizon 1 the next day''s variance (%.2g)', what, gap));
end
% Rolled: each window's copula over GJR margins, the portfolio's one-day
% VaR by 10,000 paths (the first origin's the same bits as the window's
% own fit forecast), backtested without a law.
r = volroll(Y3, 'mvolfit', 'Window', 1830, 'RefitEvery', 30, 'Correlation', 'dynamic', 'Copula', 't', 'Margins', 'gjr', ...
            'Progress', false);
f = mvolfit(Y3(1:1830, :), 'Correlation', 'dynamic', 'Copula', 't', 'Margins', 'gjr', 'SE', false, 'Progress', false);
fc = volforecast(f, 1, 'Paths', 10000, 'Levels', r.levels);
check(isequal(size(r.VaR), [size(Y3, 1) - 1830, 2]) && isequal(r.VaR(1, :), fc.portfolio.VaR(1, :)) && isequal(r.ES(1, :), fc.portfolio.ES(1, :)) && ...
      isstruct(r.backtest) && isfield(r.backtest, 'pof'), 'rolled copula: forecasts and backtest');

% Refusals.
refusals = {
  {'Margins', 'gjr', 'Method', 'joint'}, ['mvolfit: a fit with Margins or a copula is two-step (each margin by ', ...
   'volfit, then the correlation): leave Method out or give ''twostep'' (the joint fit takes margins that are all ', ...
   'one GARCH(P, P) with normal errors).'];
  {'Copula', 't', 'Spillover', true}, 'mvolfit: spillovers need the GARCH margins of the joint fit: leave out Margins and Copula.';
  {'Copula', 't', 'Dist', 't'}, 'mvolfit: a copula gives the joint distribution itself: leave out Dist (''Copula'', ''t'' for a t copula).';
  {'Margins', 'gjr', 'Mean', 'zero'}, 'mvolfit: with Margins each margin''s options are in its own cell: MEAN goes there.';
  {'Margins', 'garhc'}, ['mvolfit: Margins must be a volfit model or {model, name, value, ...} for every series, or a cell ', ...
   'of 3 of them, one per series; the models are ' names_of(volcodes().models) '.'];
  {'Margins', {'gjr', 'Dist', 'nonsense'}}, ['mvolfit: series 1''s margin: unknown distribution ''nonsense'': the ', ...
   'distributions are ' names_of(volcodes().dists) '.'];
  {'Copula', 'clayton'}, 'mvolfit: Copula must be ''none'' or ''gaussian'' or ''t''.';
  {'Copula', 't', 'Correlation', 'dynamic', 'Composite', 'all'}, ['mvolfit: Composite estimates the dynamic ', ...
   'correlation of a two-step fit: add ''Correlation'', ''dynamic''; leave out Method ''joint'' and the t copula (its ', ...
   'nu is the full likelihood''s).'];
  {'Copula', 't', 'Start', eye(3)}, ['mvolfit: with Margins or a copula, Start gives every parameter, in the order ', ...
   'of fit.names (a fit''s params).'];
  {'Copula', 't', 'Start', 1:5}, ['mvolfit: Start has 5 values: too few for the margins'' parameters, in the order ', ...
   'of fit.names (a fit''s params).'];
  {'Copula', 't', 'Start', 1:20}, 'mvolfit: Start must have 16 values, in the order of fit.names (a fit''s params).'};
for i = 1:size(refusals, 1)
  fails(@() mvolfit(Y3, refusals{i, 1}{:}), refusals{i, 2}, sprintf('refusal %d', i));
end

failed = check();
printf('%d failure(s)\n', failed);
exit(failed > 0);
