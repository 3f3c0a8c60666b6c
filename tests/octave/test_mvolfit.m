% Tests of mvolfit, mvoltest and the multivariate forecasts in GNU Octave,
% on the four European indices: every combination of correlation,
% spillovers and errors for K = 2, 3 and 4 (the joint fit at least the
% two-step one, the nested models ordered, every correlation matrix
% positive definite), the diagonal model's variances against separate
% volfit fits, the forecasts against closed forms written out here, the
% tests' degrees of freedom, and the refusals.  Every fit's log-likelihood
% is also written out in m-code from the model's definition (mv_loglik).
%
%   octave-cli test_mvolfit.m <module dir> <eu-stock-markets.csv> <scratch dir>
1;

args = argv();
addpath(args{1}, fileparts(mfilename('fullpath')));
prices = dlmread(args{2}, ',', 1, 0);
Y = 100 * diff(log(prices(:, 2:5)));
scratch = args{3};

% Every combination for K = 2, 3 and 4.
for K = 2:4
  for dist = {'normal', 't'}
    ll = zeros(2, 2);
    kinds = {'constant', 'dynamic'};
    for c = 1:2
      correlation = kinds{c};
      for sp = 0:1
        fit = mvolfit(Y(:, 1:K), 'Correlation', correlation, 'Spillover', logical(sp), 'Dist', dist{1});
        what = sprintf('K = %d, %s, %s, spillover %d', K, dist{1}, correlation, sp);
        check(fit.converged, [what ': converged']);
        check(fit.loglik >= fit.twostep.loglik - 1e-8, [what ': joint at least two-step']);
        ll(c, sp + 1) = fit.loglik;
        smallest = smallest_eigenvalue(fit);
        check(smallest > 0, sprintf('%s: correlations positive definite (smallest eigenvalue %g)', what, smallest));
        mine = mv_loglik(Y(:, 1:K), fit);
        check(abs(mine - fit.loglik) < 1e-8 * abs(fit.loglik), sprintf('%s: the likelihood written out here %.10f', what, mine));
        bounded = isnan(fit.se);
        check(all(isfinite(fit.se(~bounded))) && all(fit.se(~bounded) > 0), [what ': standard errors']);
      end
    end
    what = sprintf('K = %d, %s', K, dist{1});
    check(all(ll(:, 2) >= ll(:, 1) - 1e-6), [what ': spillovers at least diagonal']);
    check(all(ll(2, :) >= ll(1, :)), [what ': dynamic at least constant']);
  end
end

% The asymmetric DCC: its likelihood written out here, at least the DCC's
% (it nests it at g = 0), joint at least two-step, standard errors; its
% correlation at horizon 1 from the recursion with the last news' negative
% parts, and paths simulated from it.
for K = 3:4
  for dist = {'normal', 't'}
    what = sprintf('asymmetric DCC, K = %d, %s', K, dist{1});
    sym = mvolfit(Y(:, 1:K), 'Correlation', 'dynamic', 'Dist', dist{1}, 'Progress', false);
    for method = {'joint', 'twostep'}
      fit = mvolfit(Y(:, 1:K), 'Correlation', 'dynamic', 'Asymmetric', true, 'Dist', dist{1}, 'Method', method{1}, 'Progress', false);
      w = [what ', ' method{1}];
      check(fit.converged && numel(fit.g) == 1 && strcmp(fit.names{end - strcmp(dist{1}, 't')}, 'g1'), [w ': converged, g1']);
      mine = mv_loglik(Y(:, 1:K), fit);
      check(abs(mine - fit.loglik) < 1e-8 * abs(fit.loglik), sprintf('%s: the likelihood written out here %.10f against %.10f', w, mine, fit.loglik));
      check(all(isfinite(fit.se(~isnan(fit.se)))) && isfinite(fit.se(strcmp(fit.names, 'g1'))), [w ': standard errors']);
    end
    check(fit.loglik >= sym.twostep.loglik - 1e-6, [what ': two-step at least the symmetric two-step']);
    joint = mvolfit(Y(:, 1:K), 'Correlation', 'dynamic', 'Asymmetric', true, 'Dist', dist{1}, 'Progress', false);
    check(joint.loglik >= sym.loglik - 1e-6, sprintf('%s: at least the DCC (%.6f, %.6f)', what, joint.loglik, sym.loglik));
  end
end
fit = mvolfit(Y(:, 1:3), 'Correlation', 'dynamic', 'Asymmetric', true, 'Progress', false);
f = volforecast(fit, 3, 'Paths', 500);
u = fit.u(end, :)';
n = min(u, 0);
Q1 = (1 - fit.a - fit.b) * fit.R - fit.g * fit.N + fit.a * (u * u') + fit.g * (n * n') + fit.b * fit.Q_last;
R1 = Q1 ./ sqrt(diag(Q1) * diag(Q1)');
check(max(max(abs(f.correlation(:, :, 1) - R1))) < 1e-12, 'asymmetric DCC: correlation at horizon 1');
s = volsimulate(fit, 50, 3, 'Seed', 4);
check(all(isfinite(s.y(:))) && isequal(size(s.y), [50 3 3]), 'asymmetric DCC: paths');
fails(@() mvolfit(Y(:, 1:2), 'Asymmetric', true), ...
      'mvolfit: Asymmetric, Recursion and Target are the dynamic correlation''s options: add ''Correlation'', ''dynamic''.', 'asymmetric constant');

% Other packages' conventions: the recursion on the lagged correlations,
% the centred target, each series' variance before the sample at its
% sample variance.  The likelihood written out here; the correlation at
% horizon 1 from the last R (what Q_last then holds).
for conv = {{'R', 'uncentred'}, {'Q', 'centred'}, {'R', 'centred'}, {'R', 'shrunk'}}
  [recursion, target] = deal(conv{1}{:});
  what = sprintf('DCC on %s, %s target', recursion, target);
  fit = mvolfit(Y(:, 1:3), 'Correlation', 'dynamic', 'Recursion', recursion, 'Target', target, 'Dist', 't', ...
                'Presample', 'variance', 'Progress', false);
  check(fit.converged && strcmp(fit.recursion, recursion) && strcmp(fit.target, target), [what ': converged']);
  check(max(abs(fit.presample' - var(Y(:, 1:3), 1))) < 1e-12, [what ': presample the sample variances']);
  mine = mv_loglik(Y(:, 1:3), fit);
  check(abs(mine - fit.loglik) < 1e-8 * abs(fit.loglik), sprintf('%s: the likelihood written out here %.10f against %.10f', what, mine, fit.loglik));
  f = volforecast(fit, 2, 'Paths', 200);
  u = fit.u(end, :)';
  Q1 = (1 - fit.a - fit.b) * fit.R + fit.a * (u * u') + fit.b * fit.Q_last;
  R1 = Q1 ./ sqrt(diag(Q1) * diag(Q1)');
  check(max(max(abs(f.correlation(:, :, 1) - R1))) < 1e-12, [what ': correlation at horizon 1']);
end
% The shrunk target: the analytical nonlinear shrinkage of the first
% step's residuals, which moves the sample eigenvalues toward their bulk
% and keeps the eigenvectors.  On few days per series it is nearer the
% truth than the uncentred sample correlation (simulated: 40 series of
% 120 days, GARCH(1,1) variances and a one-factor correlation); on many
% it is the sample's.
shrunk = mvolfit(Y(:, 1:3), 'Correlation', 'dynamic', 'Target', 'shrunk', 'Progress', false);
plain = mvolfit(Y(:, 1:3), 'Correlation', 'dynamic', 'Method', 'twostep', 'Progress', false);
check(strcmp(shrunk.method, 'twostep') && max(max(abs(shrunk.R - plain.R))) < 2e-3 && max(max(abs(shrunk.R - plain.R))) > 0, ...
      sprintf('shrunk target on 1,859 days: the sample''s to %.2g', max(max(abs(shrunk.R - plain.R)))));
randn('state', 3);
load_ = linspace(0.3, 0.8, 40)';
truth = load_ * load_';
truth(1:41:end) = 1;
gain = zeros(1, 3);
for rep = 1:3
  X = randn(620, 40) * chol(truth);
  h = ones(1, 40);
  for t = 1:620
    X(t, :) = X(t, :) .* sqrt(h);
    h = 0.05 + 0.08 * X(t, :) .^ 2 + 0.9 * h;
  end
  X = X(501:end, :);
  a = mvolfit(X, 'Correlation', 'dynamic', 'Target', 'shrunk', 'SE', false, 'Progress', false);
  b = mvolfit(X, 'Correlation', 'dynamic', 'Method', 'twostep', 'SE', false, 'Progress', false);
  gain(rep) = norm(a.R - truth, 'fro') / norm(b.R - truth, 'fro');
end
check(all(gain < 0.95), sprintf('shrunk target on 120 days of 40 series: its loss against the sample''s %s', mat2str(gain, 3)));
fails(@() mvolfit(Y(:, 1:2), 'Correlation', 'dynamic', 'Target', 'shrunk', 'Method', 'joint'), ...
      ['mvolfit: the shrunk target is the first step''s residuals'', held: a two-step fit of the full likelihood ', ...
       '(leave out Method ''joint'' and Composite).'], 'shrunk joint');
fails(@() mvolfit(Y(:, 1:2), 'Target', 'centred'), ...
      'mvolfit: Asymmetric, Recursion and Target are the dynamic correlation''s options: add ''Correlation'', ''dynamic''.', 'target constant');

% The composite likelihood of pairs: the engine's value is the pairs'
% bivariate DCC likelihoods written out here, and its estimates are their
% maximum (each pair's
% standardised residuals over unit variances, its own target: every step
% of 1e-4 from them is lower; a search from them by fminsearch, 15-23 s,
% agreed to 1e-8); the fit's log-likelihood is the model's own there;
% standard errors.
for pairs = {'adjacent', 'all'}
  fit = mvolfit(Y(:, 1:3), 'Correlation', 'dynamic', 'Composite', pairs{1});
  what = sprintf('composite likelihood of %s pairs', pairs{1});
  check(fit.converged && strcmp(fit.method, 'twostep') && ~isempty(strfind(fit.message, what)), [what ': converged']);
  mine = mv_loglik(Y(:, 1:3), fit);
  check(abs(mine - fit.loglik) < 1e-8 * abs(fit.loglik), sprintf('%s: the model''s likelihood %.10f against %.10f', what, mine, fit.loglik));
  cl = @(ab) pairs_loglik(fit.u, ab, strcmp(pairs{1}, 'all'));
  at = cl([fit.a; fit.b]);
  code = 1 + strcmp(pairs{1}, 'all');
  [~, info] = mvolengine(fit.e, [fit.layout.setup(1:7), 1, 0, 0, fit.layout.setup(11:12), code], fit.params, [], fit.presample);
  check(abs(info(1) - at) < 1e-8 * abs(at), sprintf('%s: the engine''s value %.10f, written out here %.10f', what, info(1), at));
  around = cellfun(cl, {[fit.a + 1e-4; fit.b], [fit.a - 1e-4; fit.b], [fit.a; fit.b + 1e-4], [fit.a; fit.b - 1e-4]});
  check(all(around < at), sprintf('%s: the maximum of the pairs'' likelihoods written out here (%.10f; around it %s)', ...
                                  what, at, mat2str(around - at, 3)));
  check(all(isfinite(fit.se(end - 1:end))) && all(fit.se(end - 1:end) > 0), [what ': standard errors']);
end
fails(@() mvolfit(Y(:, 1:3), 'Composite', 'all'), ['mvolfit: Composite estimates the dynamic correlation of a two-step ', ...
      'fit: add ''Correlation'', ''dynamic''; leave out Method ''joint'' and the t copula (its nu is the full ', ...
      'likelihood''s).'], 'composite of a constant correlation');
% Rolled: each window's pairs' estimates, the model's own forecasts.
r = volroll(Y(:, 1:3), 'mvolfit', 'Window', 1800, 'RefitEvery', 30, 'Correlation', 'dynamic', 'Composite', 'adjacent', ...
            'Progress', false);
check(numel(r.fits) == 2 && isempty(r.failed) && all(isfinite(r.VaR(:))), 'composite likelihood rolled');

% Parameters held ('Fix'): held at its estimate a parameter leaves the
% fit where it was, and the others' covariance is the inverse of their
% block of the information; held elsewhere, the others are at their
% maximum given it (the likelihood lower a step away on either side).
X3 = Y(:, 1:3);
free_fit = mvolfit(X3, 'Correlation', 'dynamic');
held = mvolfit(X3, 'Correlation', 'dynamic', 'Fix', {'a1', free_fit.a});
rest = ~strcmp(held.names, 'a1');
check(abs(held.loglik - free_fit.loglik) < 1e-8 && max(abs(held.params - free_fit.params)) < 1e-5 && ...
      isequal(held.fixed, {'a1'}) && isnan(held.se(~rest)), 'Fix at the estimate: the same fit');
info = inv(free_fit.vcov);
gap = held.vcov(rest, rest) - inv(info(rest, rest));
check(max(abs(gap(:)) ./ sqrt(diag(held.vcov(rest, rest)) * diag(held.vcov(rest, rest))')(:)) < 1e-3, ...
      'Fix at the estimate: the others'' covariance from their block of the information');
for method = {'joint', 'twostep'}
  what = ['Fix, ' method{1}];
  fit = mvolfit(X3, 'Correlation', 'dynamic', 'Method', method{1}, 'Fix', {'a1', 0.01, 'omega(2)', 0.02});
  check(fit.converged && fit.a == 0.01 && fit.omega(2) == 0.02 && ~isempty(strfind(fit.message, 'held (Fix): omega(2), a1')), ...
        [what ': held, converged']);
  check(abs(mv_loglik(X3, fit) - fit.loglik) < 1e-8 * abs(fit.loglik), [what ': the likelihood written out here']);
  check(fit.loglik < free_fit.loglik && all(isnan(fit.se(ismember(fit.names, {'a1', 'omega(2)'})))) && ...
        sum(isfinite(fit.se)) == numel(fit.se) - 2, [what ': below the free fit; every other parameter a standard error']);
  b = strcmp(fit.names, 'b1');
  for side = [-1 1]
    p = fit.params;
    p(b) = p(b) + side * 1e-3;
    moved = mvolfit(X3, 'Correlation', 'dynamic', 'Method', method{1}, 'Start', p, 'Optimise', false, 'SE', false);
    check(moved.loglik < fit.loglik, sprintf('%s: b1 at its maximum (%+g: %.8f against %.8f)', what, side * 1e-3, moved.loglik, fit.loglik));
  end
end
check(fit.first(2).params(2) == 0.02 && ...
      abs(fit.first(2).loglik - volfit(X3(:, 2), 'garch', 'Fix', {'omega', 0.02}).loglik) < 1e-10, ...
      'Fix, twostep: the first step holds the series'' own');
R = [1 0.5 0.4; 0.5 1 0.45; 0.4 0.45 1];
fit = mvolfit(X3, 'Fix', {'rho(2,1)', 0.5, 'rho(3,1)', 0.4, 'rho(3,2)', 0.45});
check(fit.converged && max(max(abs(fit.R - R))) < 1e-14 && all(isnan(fit.se(fit.layout.corr))) && ...
      all(isfinite(fit.se(1:end - 3))), 'Fix: the constant correlation held whole');
check(abs(mv_loglik(X3, fit) - fit.loglik) < 1e-8 * abs(fit.loglik), 'Fix, constant: the likelihood written out here');
% Over each series' own model: the correlation's parameters and nu.
fit = mvolfit(X3, 'Correlation', 'dynamic', 'Margins', {'gjr', 'Dist', 't'}, 'Fix', {'b1', 0.9});
a = strcmp(fit.names, 'a1');
check(fit.converged && fit.b == 0.9 && isnan(fit.se(end)) && isfinite(fit.se(a)), 'Fix over margins: b1 held');
for side = [-1 1]
  p = fit.params;
  p(a) = p(a) + side * 1e-3;
  moved = mvolfit(X3, 'Correlation', 'dynamic', 'Margins', {'gjr', 'Dist', 't'}, 'Start', p, 'Optimise', false, 'SE', false);
  check(moved.loglik < fit.loglik, sprintf('Fix over margins: a1 at its maximum (%+g)', side * 1e-3));
end
copula = mvolfit(X3, 'Correlation', 'dynamic', 'Copula', 't');
fit = mvolfit(X3, 'Correlation', 'dynamic', 'Copula', 't', 'Fix', {'nu', 7});
check(fit.nu == 7 && fit.loglik < copula.loglik && isnan(fit.se(end)) && all(isfinite(fit.se(end - 2:end - 1))), ...
      'Fix: the t copula''s nu held');
% Profile-likelihood intervals of a joint fit: at each end of a1's the
% fit with a1 held there is 3.84 below the maximum.
pa = volprofile(free_fit, 'a1');
for e = 1:2
  at_end = mvolfit(X3, 'Correlation', 'dynamic', 'Fix', {'a1', pa.interval(e)});
  D = 2 * (free_fit.loglik - at_end.loglik);
  check(abs(D - 3.841458820694124) < 1e-3, sprintf('profile of a1: D %.6f at its end %g', D, pa.interval(e)));
end
check(pa.interval(1) < free_fit.a && free_fit.a < pa.interval(2) && ~any(pa.edge), 'profile of a1: about the estimate');
fails(@() volprofile(mvolfit(X3, 'Method', 'twostep'), 'a1'), ['volprofile: a two-step fit''s second step holds the ', ...
      'first''s estimates, so its likelihood is not the model''s profile: profile a joint fit (mvolfit(..., ''Method'', ', ...
      '''joint'')).'], 'profile of a two-step fit');
fails(@() volprofile(mvolfit(X3), 'rho(2,1)'), ['volprofile: the constant correlation is held whole or not at all (its ', ...
      'Cholesky factor is estimated): rho(2,1) has no profile of its own.'], 'profile of a constant correlation');
fails(@() mvolfit(X3, 'Fix', {'rho(2,1)', 0.5}), ['mvolfit: Fix holds the constant correlation whole or not at ', ...
      'all: give every rho(i,j) (3 of them) or none.'], 'Fix: part of the constant correlation');
fails(@() mvolfit(X3, 'Fix', {'rho(2,1)', 0.9, 'rho(3,1)', 0.9, 'rho(3,2)', -0.9}), ['mvolfit: the correlations ', ...
      'Fix holds are not a valid correlation matrix (positive definite).'], 'Fix: no correlation matrix');
fails(@() mvolfit(X3(:, 1:2), 'Fix', {'a1', 0.1}), ['mvolfit: Fix names no parameter ''a1'' of this model (its ', ...
      'parameters: mu(1), mu(2), omega(1), omega(2), A1(1,1), A1(2,2), B1(1,1), B1(2,2), rho(2,1)).'], 'Fix: no such parameter');
fails(@() mvolfit(X3, 'Correlation', 'dynamic', 'Fix', {'a1', NaN}), 'mvolfit: Fix''s value of a1 must be a finite number.', ...
      'Fix: not a number');
fails(@() mvolfit(X3, 'Fix', 'a1'), 'mvolfit: Fix must be a cell of parameter names and values: {''name'', value, ...}.', ...
      'Fix: not a cell');
outside = {
  {'Correlation', 'dynamic', 'Fix', {'a1', 2}}, 'a1 at 2';
  {'Fix', {'omega(1)', 0}}, 'omega(1) at 0';
  {'Spillover', true, 'Fix', {'A1(1,2)', -0.01}}, 'A1(1,2) at -0.01';
  {'Dist', 't', 'Fix', {'nu', 2}}, 'nu at 2';
  {'Correlation', 'dynamic', 'Copula', 't', 'Fix', {'nu', 1.5}}, 'nu at 1.5'};
for i = 1:size(outside, 1)
  fails(@() mvolfit(X3, outside{i, 1}{:}), sprintf('mvolfit: Fix holds %s, outside the parameter space of the model.', ...
        outside{i, 2}), ['Fix outside: ' outside{i, 2}]);
end
fails(@() mvolfit(X3, 'Correlation', 'dynamic', 'Fix', {'a1', 0.5, 'b1', 0.6}), ['mvolfit: Fix holds the dynamic ', ...
      'correlation''s a''s and b''s at a sum of 1.1: it must stay below 1.'], 'Fix: a + b at 1.1');
fails(@() mvolfit(X3, 'Correlation', 'dynamic', 'Margins', 'gjr', 'Fix', {'omega(1)', 0.02}), ['mvolfit: a margin''s ', ...
      'parameters are held in its model cell, {''garch'', ''Fix'', {''omega'', 0.02}}: Fix here holds the correlation''s and nu.'], ...
      'Fix: a margin''s parameter');
fails(@() mvolfit(X3, 'Start', free_fit.params, 'Optimise', false, 'Correlation', 'dynamic', 'Fix', {'a1', 0.01}), ...
      ['mvolfit: ''Optimise'', false evaluates the model at the parameters in Start: every one is held there, so ', ...
       'leave out Fix.'], 'Fix: with Optimise false');

% The diagonal model's variances are K separate GARCH fits: the engine at
% the first step's estimates with the correlation at the identity gives
% the sum of their log-likelihoods, and its variances theirs.
fit = mvolfit(Y, 'Method', 'twostep');
L = fit.layout;
theta = fit.params;
theta(L.corr) = 0;
[~, info, ~, ~, h] = mvolengine(fit.e, [L.setup(1:7), 1, 0, 0, 0, 0], theta, [], []);
check(abs(info(1) - sum([fit.first.loglik])) < 1e-8, sprintf('diagonal variances: %.10f against %.10f', info(1), sum([fit.first.loglik])));
check(max(max(abs(h - [fit.first.h]))) < 1e-10, 'diagonal variances: h');
% The same presample given to both.
pre = [1 2 3 4];
fp = mvolfit(Y, 'Method', 'twostep', 'Presample', pre);
check(abs(fp.first(3).loglik - volfit(Y(:, 3), 'garch', 'Presample', 3).loglik) < 1e-8, 'presample passed on');

% Forecasts of a diagonal model: each variance's closed form,
% hbar + (a + b)^(k-1) (h(1) - hbar); horizon 1 by hand; the portfolio's
% horizon-1 VaR and ES of a normal.
fit = mvolfit(Y(:, 1:3), 'Correlation', 'dynamic');
f = volforecast(fit, 20, 'Weights', [0.5 0.3 0.2], 'Paths', 2000);
e = fit.e - repmat(fit.mu', size(fit.e, 1), 1);
h1 = fit.omega + diag(fit.A) .* e(end, :)' .^ 2 + diag(fit.B) .* fit.h(end, :)';
p = diag(fit.A) + diag(fit.B);
hbar = fit.omega ./ (1 - p);
want = repmat(hbar', 20, 1) + (p' .^ ((0:19)')) .* repmat((h1 - hbar)', 20, 1);
check(max(max(abs(f.variance - want) ./ want)) < 1e-12, 'variances in closed form');
Q = fit.Q_last;
u = fit.u(end, :)';
Q1 = (1 - fit.a - fit.b) * fit.R + fit.a * (u * u') + fit.b * Q;
R1 = Q1 ./ sqrt(diag(Q1) * diag(Q1)');
check(max(max(abs(f.correlation(:, :, 1) - R1))) < 1e-12, 'correlation at horizon 1');
w = [0.5; 0.3; 0.2];
S1 = diag(sqrt(h1)) * R1 * diag(sqrt(h1));
sd = sqrt(w' * S1 * w);
z = -sqrt(2) * erfcinv(2 * [0.01 0.05]);
check(max(abs(f.portfolio.VaR(1, :) - (w' * fit.mu + sd * z))) < 1e-10, 'portfolio VaR at horizon 1');
check(max(abs(f.portfolio.ES(1, :) - (w' * fit.mu - sd * exp(-z .^ 2 / 2) ./ (sqrt(2 * pi) * [0.01 0.05])))) < 1e-10, ...
      'portfolio ES at horizon 1');
% Beyond horizon 1 the correlations approach the target, and the paths'
% covariances agree with the variances' closed form on the diagonal.
sim = volsimulate(fit, 20, 2000, 'Seed', 3);
again = volsimulate(fit, 20, 2000, 'Seed', 3);
check(isequal(sim.y, again.y), 'simulation reproducible from its seed');
m = mean(sim.h(20, :, :), 3)';
s = std(sim.h(20, :, :), 0, 3)' / sqrt(2000);
check(all(abs(m - want(20, :)') < 4 * s), sprintf('simulated variances at 20: z = %s', mat2str((m - want(20, :)')' ./ s', 3)));
% From the unconditional state: E h stays at (I - A - B)^-1 omega at every
% step, and the paths' variances average it; burnt steps dropped.
hbar = (eye(3) - sum(fit.A + fit.B, 3)) \ fit.omega(:);
free = volsimulate(fit, 400, 200, 'Start', 'unconditional', 'Burn', 100, 'Seed', 5);
m = mean(reshape(permute(free.h, [1 3 2]), [], 3), 1)';
gap = free.expected_h - repmat(hbar', 400, 1);
check(max(abs(gap(:))) < 1e-10 * max(hbar) && size(free.y, 1) == 400 && ...
      all(abs(m ./ hbar - 1) < 0.05), sprintf('unconditional start: mean h %s against %s', mat2str(m', 4), mat2str(hbar', 4)));
fails(@() volsimulate(fit, 10, 1, 'Start', 'first'), 'volsimulate: Start must be ''last'', ''unconditional'' or a variance (a positive number).', 'mv start');
fails(@() volsimulate(fit, 10, 1, 'Start', 2), ['volsimulate: a multivariate fit starts from its last state or its unconditional one: ', ...
                                                'Start must be ''last'' or ''unconditional''.'], 'mv start at a variance');
% The portfolio's 1% VaR at horizons 2 to 5 (by the paths' mixture, from
% 2,000 paths) inside the order statistics' 4-sigma band of 2 x 10^5
% simulated portfolio returns of another seed, and more precise than them.
big = volsimulate(fit, 5, 2e5, 'Seed', 11);
r = sort(squeeze(sum(big.y(2:5, :, :) .* repmat(reshape(w, 1, 3), [4, 1, 2e5]), 2)), 2);
j = 0.01 * 2e5 + [-4, 4] * sqrt(2e5 * 0.01 * 0.99);
inside = r(:, round(j(1))) <= f.portfolio.VaR(2:5, 1) & f.portfolio.VaR(2:5, 1) <= r(:, round(j(2)));
width = (r(:, round(j(2))) - r(:, round(j(1)))) / 8;  % about one standard error of the sample quantile
check(all(inside) && all(f.portfolio.VaR_se(2:5, 1) < width), ...
      sprintf('portfolio VaR beyond horizon 1: %s, s.e. %s against the sample''s %s', mat2str(f.portfolio.VaR(2:5, 1)', 4), ...
              mat2str(f.portfolio.VaR_se(2:5, 1)', 2), mat2str(width', 2)));

% The tests: degrees of freedom, and the spillover model's LR.
fit0 = mvolfit(Y(:, 1:3));
t = mvoltest(fit0);
check(t.spillover_lm.df == 12 && t.spillover_lm_robust.df == 12 && t.constant_correlation.df == 5, 'tests'' degrees of freedom');
check(t.spillover_lm.statistic >= 0 && t.spillover_lm.pvalue > 0 && t.spillover_lm.pvalue <= 1, 'LM statistic');
% The outer product's bootstrap p-value against a replicate made here by
% the public functions: the fit's series simulated on from its last day
% (500 steps dropped), fitted as the data were, tested.
fb = mvoltest(fit0, 'Bootstrap', 1, 'Seed', 3, 'Progress', false);
sim = volsimulate(fit0, 500 + fit0.nobs, 1, 'Seed', 3 * 7919 + 1);
restricted = mvolfit(sim.y(501:end, :), 'SE', false, 'Progress', false);
star = mvoltest(restricted);
check(fb.spillover_lm.pvalue == (1 + (star.spillover_lm.statistic >= t.spillover_lm.statistic)) / 2 && ...
      fb.spillover_lm.pvalue_asymptotic == t.spillover_lm.pvalue && fb.spillover_lm.statistic == t.spillover_lm.statistic, ...
      'LM p-value by the parametric bootstrap');
% The robust form's p-value by resampling by default, the chi-square one
% beside it; 'Bootstrap', 0 gives the chi-square one alone.
t0 = mvoltest(fit0, 'Bootstrap', 0);
r = t.spillover_lm_robust;
check(r.statistic == t0.spillover_lm_robust.statistic && r.pvalue_asymptotic == t0.spillover_lm_robust.pvalue && ...
      r.pvalue >= 1 / 200 && r.pvalue <= 1 && round(r.pvalue * 200) == r.pvalue * 200 && ...
      ~isempty(strfind(r.note, '199 replicates')) && ~isfield(t0.spillover_lm_robust, 'pvalue_asymptotic'), ...
      sprintf('robust LM p-value by resampling: %g (chi-square %g)', r.pvalue, r.pvalue_asymptotic));
fails(@() mvoltest(fit0, 'Bootstrap', 2.5), 'mvoltest: Bootstrap must be a whole number of replicates, 0 to 100000.', ...
      'mvoltest bootstrap count');
% At a two-step fit the outer product's form is not computed (the scores
% are not at the diagonal model's maximum), and says so; the robust form
% is.
fit2 = mvolfit(Y(:, 1:3), 'Method', 'twostep');
t2 = mvoltest(fit2);
check(isnan(t2.spillover_lm.statistic) && ~isempty(strfind(t2.spillover_lm.note, 'joint maximum')) && ...
      isfinite(t2.spillover_lm_robust.pvalue) && isfinite(t2.constant_correlation.pvalue), ...
      'outer product''s LM refused at a two-step fit, the robust one computed');
% The robust LM form written out, at the joint and the two-step fits: the
% derivatives of each series' log-variance in the spillovers by differences
% of the spillover model at the diagonal estimates (h is linear in each
% spillover alone), in its own parameters by central differences of the
% diagonal model; each series' first less their projection on a constant
% and the second, R_i; g stacks R_i' (u_i^2 - 1), V's blocks are
% mean((u_i^2 - 1) (u_j^2 - 1)) R_i' R_j; the statistic g' inv(V) g.
spill = mvolfit(Y(:, 1:3), 'Spillover', true, 'SE', false, 'MaxEval', 1, 'Progress', false);
spills = spill.names(~ismember(spill.names, fit0.names));
spills = spills(:)';
for pair = {fit0, fit2; t, t2}
  [fk, tk] = pair{:};
  h_at = @(names, th) getfield(mvolfit(Y(:, 1:3), 'Spillover', numel(names) > numel(fk.names), 'Start', th, ...
                                       'Optimise', false, 'SE', false, 'Progress', false), 'h');
  theta = zeros(numel(spill.names), 1);
  [~, where] = ismember(fk.names, spill.names);
  theta(where) = fk.params;
  h = h_at(spill.names, theta);
  Rs = {};
  for i = 1:3
    X = [];
    for name = spills
      k = find(strcmp(spill.names, name{1}));
      row = str2double(regexp(name{1}, '\((\d+),', 'tokens', 'once'));
      if row == i
        moved = theta;
        moved(k) = 1e-4;
        hk = h_at(spill.names, moved);
        X = [X, (hk(:, i) - h(:, i)) / 1e-4 ./ h(:, i)];
      end
    end
    G = ones(size(h, 1), 1);
    for name = strcat({'mu(', 'omega(', 'A1(', 'B1('}, {sprintf('%d)', i), sprintf('%d)', i), sprintf('%d,%d)', i, i), sprintf('%d,%d)', i, i)})
      k = find(strcmp(fk.names, name{1}));
      d = 1e-5 * max(abs(fk.params(k)), 1e-3);
      up = fk.params; up(k) = up(k) + d;
      down = fk.params; down(k) = down(k) - d;
      hu = h_at(fk.names, up);
      hd = h_at(fk.names, down);
      G = [G, (log(hu(:, i)) - log(hd(:, i))) / (2 * d)];
    end
    Rs{i} = X - G * (G \ X);
  end
  v = fk.u .^ 2 - 1;
  g = [Rs{1}' * v(:, 1); Rs{2}' * v(:, 2); Rs{3}' * v(:, 3)];
  V = [];
  for i = 1:3
    V = [V; cell2mat(cellfun(@(Rj, j) mean(v(:, i) .* v(:, j)) * Rs{i}' * Rj, Rs, {1, 2, 3}, 'UniformOutput', false))];
  end
  stat = g' / V * g;
  check(abs(tk.spillover_lm_robust.statistic / stat - 1) < 1e-6 && numel(g) == tk.spillover_lm_robust.df, ...
        sprintf('robust LM, %s fit: %.10g against %.10g written out', fk.method, tk.spillover_lm_robust.statistic, stat));
end
% Evaluated at given parameters ('Optimise', false): a fit's own params
% give its log-likelihood, variances and standard errors back; a constant
% correlation fitted on 1,500 days filters all of them with the fit's
% variances on its own days (the same presample).
own = mvolfit(Y(:, 1:3), 'Correlation', 'dynamic', 'Dist', 't');
at = mvolfit(Y(:, 1:3), 'Correlation', 'dynamic', 'Dist', 't', 'Start', own.params, 'Optimise', false);
check(abs(at.loglik - own.loglik) < 1e-10 * abs(own.loglik) && isequal(at.h, own.h) && ...
      max(abs(at.se ./ own.se - 1)) < 1e-8 && ~at.converged && ~isempty(strfind(at.message, 'evaluated at the parameters given')), ...
      sprintf('evaluated at a fit''s parameters: log-likelihood %.12g against %.12g', at.loglik, own.loglik));
part = mvolfit(Y(1:1500, 1:2), 'Presample', [1 1]);
whole = mvolfit(Y(:, 1:2), 'Presample', [1 1], 'Start', part.params, 'Optimise', false, 'SE', false);
check(max(max(abs(whole.h(1:1500, :) - part.h))) < 1e-12 * max(part.h(:)) && size(whole.h, 1) == size(Y, 1), ...
      'new data filtered at a fit''s parameters');
% Forecasts from inside the sample: horizon 1 is the fit's own variance
% the day after the origin, with a constant and a dynamic correlation
% (whose target is then the data's up to the origin).
for c = {'constant', 'dynamic'}
  fc = mvolfit(Y(:, 1:3), 'Correlation', c{1}, 'Dist', 't');
  from = volforecast(fc, 5, 'Origin', 1200);
  check(isequal(from.variance(1, :), fc.h(1201, :)) && from.origin == 1200, [c{1} ': forecast from an origin']);
end
fails(@() volforecast(fc, 5, 'Origin', 5), 'volforecast: Origin must be an observation of the fit, from 6 to 1859.', 'mv origin');
fails(@() volforecast(mvolfit(Y(:, 1:2), 'Mean', 'arma'), 5, 'Origin', 100), ...
      'volforecast: Origin takes a multivariate fit with a constant or zero mean, not an ARMA one.', 'mv origin arma');
% A rolling multivariate backtest: the first origin's portfolio forecast
% is the first window's fit's own; no later day enters a forecast (the
% days after 650 changed, the forecasts from the origins before it stay);
% the portfolio's returns backtested.
roll = volroll(Y(1:700, 1:2), 'mvolfit', 'Window', 600, 'RefitEvery', 50, 'Correlation', 'dynamic', 'Progress', false);
own = volforecast(mvolfit(Y(1:600, 1:2), 'Correlation', 'dynamic', 'SE', false), 1, 'Paths', 100);
later = Y(1:700, 1:2);
later(651:end, :) = flipud(later(651:end, :));
moved = volroll(later, 'mvolfit', 'Window', 600, 'RefitEvery', 50, 'Correlation', 'dynamic', 'Progress', false);
check(max(abs(roll.VaR(1, :) - own.portfolio.VaR(1, :))) < 1e-12 && isequal(moved.VaR(1:50, :), roll.VaR(1:50, :)) && ...
      ~isequal(moved.VaR(51:end, :), roll.VaR(51:end, :)) && roll.backtest(1).n == 100 && ...
      max(abs(roll.y - Y(601:700, 1:2) * [0.5; 0.5])) < 1e-15, 'rolling multivariate forecasts and their backtest');
fails(@() volroll(Y(1:700, 1:2), 'mvolfit', 'Window', 600, 'Days', 10), ...
      'volroll: Horizon and Days are for a univariate model.', 'mv roll days');
fails(@() mvolfit(Y(:, 1:2), 'Optimise', false), ...
      'mvolfit: ''Optimise'', false evaluates the model at given parameters: give all 9 in ''Start'', in the order of fit.names (a fit''s params).', ...
      'evaluation without parameters');
fails(@() mvolfit(Y(:, 1:2), 'Mean', 'arma', 'Optimise', false), ...
      'mvolfit: ''Optimise'', false takes a constant or zero mean (an ARMA mean''s terms are not among the parameters).', 'evaluation of arma');
% voldiag of a multivariate fit: the residuals decorrelated by each day's
% correlation (its Cholesky factor times w gives u back), Hosking's
% statistic (on the normal scores of w, for t errors) against its form on
% the vectorised autocovariances,
% Q = T^2 sum_j vec(C_j)' kron(inv(C_0), inv(C_0)) vec(C_j) / (T - j); each
% series' diagnostics at the joint estimates; none for spillovers.
dyn = mvolfit(Y(:, 1:3), 'Correlation', 'dynamic', 'Dist', 't');
dg = voldiag(dyn, 'Lags', [2 4]);
W = dg.decorrelated;
T = size(W, 1);
back = max(arrayfun(@(t) norm(chol(dyn.Rt(:, :, t), 'lower') * W(t, :)' - dyn.u(t, :)'), 1:T));
N = -sqrt(2) * erfcinv(2 * voldist('cdf', 't', dyn.nu, W));  % t errors: the normal scores
X = N .^ 2 - mean(N .^ 2, 1);
C0 = X' * X / T;
Q = 0;
for j = 1:4
  C = X(j + 1:end, :)' * X(1:end - j, :) / T;
  Q = Q + T ^ 2 * C(:)' * kron(inv(C0), inv(C0)) * C(:) / (T - j);
end
check(back < 1e-12 && abs(dg.hosking_w2.statistic(2) - Q) < 1e-9 * Q && isequal(dg.hosking_w2.dof, [18 36]) && ...
      numel(dg.series) == 3 && isequal(dg.series(1).ljungbox_z.lag, [2 4]) && ...
      abs(dg.hosking_w2.pvalue(2) - gammainc(Q / 2, 18, 'upper')) < 1e-12, ...
      sprintf('multivariate portmanteau %.10g against %.10g', dg.hosking_w2.statistic(2), Q));
fit1 = mvolfit(Y(:, 1:3), 'Spillover', true);
spill = voldiag(fit1);
check(isempty(spill.series) && ~isempty(strfind(spill.note, 'spillovers')) && isfinite(spill.hosking_cross.pvalue(1)), ...
      'voldiag of a spillover fit: no series diagnostics');
fails(@() voldiag(dyn, 'Bootstrap', 9), 'voldiag: Bootstrap is for a fit of volfit, not of mvolfit.', 'voldiag mv bootstrap');
lr = mvoltest(fit0, fit1).lr;
check(lr.df == 12 && abs(lr.statistic - 2 * (fit1.loglik - fit0.loglik)) < 1e-9, 'LR test');
fitd = mvolfit(Y(:, 1:3), 'Correlation', 'dynamic');
check(mvoltest(fit0, fitd).lr.df == 2, 'LR test of the dynamic correlation');
% Its bootstrap: the same replicate as the LM's, fitted by both models.
fl = mvoltest(fit0, fitd, 'Bootstrap', 1, 'Seed', 3, 'Progress', false).lr;
general = mvolfit(sim.y(501:end, :), 'Correlation', 'dynamic', 'SE', false, 'Progress', false);
check(fl.pvalue == (1 + (max(0, 2 * (general.loglik - restricted.loglik)) >= fl.statistic)) / 2 && ...
      fl.pvalue_asymptotic == gammainc(fl.statistic / 2, 1, 'upper'), 'LR p-value by the parametric bootstrap');
% Where the news' coefficient a is 0 the likelihood is flat in b: on this
% constant-correlation sample a climb from the two-step fit ended there
% (a = 0, b = 0.815, log-likelihood -6913.357238, the ridge's own), where
% a's slope was below 0 though at b = 0 it is above; the fit climbs on
% from the ridge's steepest point.
sim7 = volsimulate(fit0, 2500, 1, 'Seed', 7);
dyn7 = mvolfit(sim7.y(501:end, :), 'Correlation', 'dynamic', 'SE', false);
ridge = mvolfit(sim7.y(501:end, :), 'Correlation', 'dynamic', 'SE', false, 'Fix', {'a1', 0, 'b1', 0});
check(dyn7.converged && dyn7.a > 1e-3 && dyn7.loglik > ridge.loglik + 0.03, ...
      sprintf('DCC off the flat ridge: a = %g, log-likelihood %.6f against the ridge''s %.6f', dyn7.a, dyn7.loglik, ridge.loglik));
% By default: against the dynamic model at a = b = 0, its p-value from the
% supremum over b of a's score process with the score sum's mean in a
% sample of this length, the mean over the orders of the days.  That mean
% again here: the engine's score in a at a = 0 on the nested fit's
% residuals shuffled (their variances held at 1), 200 orders.
lr = mvoltest(fit0, fitd).lr;
nested = mvolfit(Y(:, 1:3), 'Correlation', 'dynamic', 'Fix', {'a1', 0, 'b1', 0});
check(abs(lr.statistic - 2 * (fitd.loglik - nested.loglik)) < 1e-9 && lr.pvalue < 1e-3 && ...
      lr.pvalue_asymptotic == gammainc(lr.statistic / 2, 1, 'upper'), 'LR of the dynamic correlation against the nested model');
held = getfield(mvolfit(Y(1:300, 1:3), 'Correlation', 'dynamic', 'Mean', 'zero', 'MaxEval', 1, 'SE', false), 'layout');
theta = zeros(held.n, 1);
theta(held.omega) = 1;
theta(held.corr) = [0, lr.b(31)];
setup = held.setup;
setup(8:10) = [1, 0, 0];
sums = zeros(200, 1);
rand('state', 5);
for i = 1:200
  [~, order] = sort(rand(nested.nobs, 1));
  [~, ~, ~, S] = mvolengine(nested.u(order, :), setup, theta, ones(held.n, 1), ones(3, 1));
  sums(i) = sum(S(:, held.corr(1)));
end
check(abs(lr.b(31) - 0.999) < 1e-15 && abs(mean(sums) - lr.drift(31)) < 4 * std(sums) / sqrt(200), ...
      sprintf('LR of the dynamic correlation: the score sum''s mean at b = 0.999, %.2f against %.2f (s.e. %.2f) over 200 orders', ...
              lr.drift(31), mean(sums), std(sums) / sqrt(200)));

% The summaries and the plots.
volsummary(fit1);
volsummary(f);
volplot(fitd, 'File', fullfile(scratch, 'mvolplot.png'));
volplot(fitd, 'At', 100, 'File', fullfile(scratch, 'mvolheat.png'));
volplot(f, 'File', fullfile(scratch, 'mvolforecast.png'));
check(exist(fullfile(scratch, 'mvolheat.png'), 'file') == 2, 'heat map written');

% Refusals.
bad = Y(:, 1:2);
bad(100, 2) = NaN;
R = [1 0.9 0.9; 0.9 1 -0.9; 0.9 -0.9 1];   % symmetric, unit diagonal, not positive definite
fails(@() mvolfit(Y(:, 1)), 'mvolfit: the returns Y must have at least two columns (a series per column); it has 1: for one series, volfit.', 'one column');
fails(@() mvolfit(bad), 'mvolfit: series 2 holds NaN or Inf at observation 100.', 'NaN inside');
fails(@() mvolfit(Y(1:6, :)), 'mvolfit: 6 observations are too few: each series'' equation has 4 parameters (at least 7 observations).', 'too short');
together = 'their correlation leaves nothing to estimate; keep one of them.';
refusals = {
  [Y(:, 1) Y(:, 1)], ['mvolfit: series 1 and 2 move together exactly (correlation 1): ' together];
  [Y(:, 1) -Y(:, 1) Y(:, 2)], ['mvolfit: series 1 and 2 move together exactly (correlation -1): ' together];
  [Y(:, 1:2) 2 * Y(:, 2) + 1], ['mvolfit: series 2 and 3 move together exactly (correlation 1): ' together];
  [Y(:, 1) zeros(size(Y, 1), 1)], 'mvolfit: series 2 is constant: it has no variance to model.';
  [Y(:, 1) [zeros(999, 1); 1; zeros(size(Y, 1) - 1000, 1)]], ...
  sprintf('mvolfit: series 2 is 0 on %d of its %d days: a series stale on most days has no variance to model.', size(Y, 1) - 1, size(Y, 1));
  [Y(1:9, :) Y(11:19, :)], 'mvolfit: 9 observations are too few for the correlation of 8 series (at least 10 observations).'};
for i = 1:size(refusals, 1)
  fails(@() mvolfit(refusals{i, 1}), refusals{i, 2}, sprintf('mvolfit data refusal %d', i));
end
fails(@() mvolfit(Y, 'DCC', [2 1]), 'mvolfit: DCC gives the orders of the dynamic correlation: add ''Correlation'', ''dynamic''.', 'DCC alone');
fails(@() mvolfit(Y, 'AR', 2), 'mvolfit: AR and MA are orders of the ''arma'' mean: add ''Mean'', ''arma''.', 'AR alone');
fails(@() mvoltest(mvolfit(Y(:, 1:2), 'Progress', false), 'Lags', 5000), ...
      sprintf('mvoltest: Lags must leave more observations than coefficients: below %d here.', floor((size(Y, 1) - 1) / 2)), 'mvoltest lags');
fails(@() mvolfit(Y(:, 1:3), 'Start', R), 'mvolfit: the starting correlation is not a valid correlation matrix (symmetric, unit diagonal, positive definite).', 'start');
fails(@() mvolfit(Y, 'Spillover', true, 'Method', 'twostep'), 'mvolfit: a two-step fit estimates no spillovers (its first step fits each series alone): Method ''joint''.', 'two-step spillovers');
fails(@() volforecast(fit0, 5, 'Bootstrap', 9), ['volforecast: a multivariate fit takes Levels, Paths, Seed, Weights, ', ...
      'Origin, X and XVar, not ''Bootstrap''.'], 'forecast options');
fails(@() volforecast(fit0, 5, 'X', 1), ['volforecast: the engine''s GARCH variances have no regressors: X and XVar ', ...
      'are for a fit over Margins whose model cells have them.'], 'forecast regressors of GARCH margins');

% Observations are counted per equation: 16 series of 100 days (120
% correlations in the two-step fit's closed form) are a model to fit.
lagged = [Y(5:104, :) Y(4:103, :) Y(3:102, :) Y(2:101, :)];
fit = mvolfit(lagged, 'Progress', false);
check(strcmp(fit.method, 'twostep') && fit.nobs == 100 && numel(fit.params) == 184, 'two-step fit of 16 series on 100 days');
% Beyond 12 series a dynamic correlation's standard errors are off by
% default, and the message says how to ask for them.
fit = mvolfit([Y(5:end, :) Y(4:end - 1, :) Y(3:end - 2, :) Y(2:end - 3, 1)], 'Correlation', 'dynamic');
check(all(isnan(fit.se)) && ~isempty(strfind(fit.message, '''SE'', true computes them')) && fit.converged, ...
      'standard errors off by default for 13 series with a dynamic correlation');

% Fits that end on nonsense are not called converged.
randn('state', 7);
near = mvolfit([Y(:, 1), Y(:, 1) + 1e-3 * randn(size(Y, 1), 1)]);
check(~near.converged && ~isempty(strfind(near.message, 'not a valid fit: the correlation of series 1 and 2 reaches 0.99999')), ...
      sprintf('near-collinear series: %s', near.message));
short = mvolfit(Y(1:12, 1:2));
check(~short.converged && ~isempty(strfind(short.message, 'not a valid fit: no parameter has a standard error: 12 observations')), ...
      sprintf('12 observations: %s', short.message));

% A series in other units: the same fit in those units, its standard
% errors scaled with it, and no singular-matrix warning.
lastwarn('');
base = mvolfit(Y(:, 1:2));
scaled = mvolfit([Y(:, 1), 1e4 * Y(:, 2)]);
units = [1 1e4 1 1e8 1 1 1 1 1]';
check(max(abs(scaled.se ./ (units .* base.se) - 1)) < 1e-4 && isempty(lastwarn()), ...
      sprintf('standard errors in the series'' units: %g, warning "%s"', max(abs(scaled.se ./ (units .* base.se) - 1)), lastwarn()));

% Names: given, in the fit, its forecast and the summary.
named = mvolfit(Y(:, 1:2), 'Names', {'DAX', 'SMI'});
fc = volforecast(named, 3);
text = evalc('volsummary(named)');
check(isequal(named.series, {'DAX', 'SMI'}) && isequal(fc.series, {'DAX', 'SMI'}) && ~isempty(strfind(text, 'Series: 1 DAX, 2 SMI')), ...
      'series names');
fails(@() mvolfit(Y(:, 1:2), 'Names', {'DAX'}), 'mvolfit: Names must be 2 non-empty strings in a cell array, one per series.', 'names');

failed = check();
printf('%d failure(s)\n', failed);
exit(failed > 0);
