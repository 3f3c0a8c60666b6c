% Tests of volfit, volsummary and volplot in GNU Octave: the benchmark fit
% and its result struct, the options, the refusals with their messages, a
% fit that runs out of evaluations, and the printed and drawn output.
%
%   octave-cli test_volfit.m <module dir> <dem-gbp-returns.csv> <scratch dir> [functions]
%
% functions: volfit, voldiag, volsummary or volplot, comma-separated, runs
% their cases alone (RUNS).
1;

% GJR(1,1,1)'s variances written out, from volfit's presample (the mean
% square of the residuals as e^2 and h, the mean of e^2 1(e < 0) as the
% negative days').
function h = gjr_variance(y, p)
e = y - p(1);
M = mean(e .^ 2);
h = zeros(size(y));
[e2, negative, last] = deal(M, mean(e .^ 2 .* (e < 0)), M);
for t = 1:numel(y)
  h(t) = p(2) + p(3) * e2 + p(4) * negative + p(5) * last;
  [e2, negative, last] = deal(e(t) ^ 2, e(t) ^ 2 * (e(t) < 0), h(t));
end
end

% The least-squares coefficients of the last m columns of X in the
% regression of u on X, by the normal equations summed row by row, their
% Wald statistic and t values with the residuals' variance.
function [wald, t] = tail_wald(u, X, m)
A = zeros(size(X, 2));
c = zeros(size(X, 2), 1);
for i = 1:numel(u)
  A = A + X(i, :)' * X(i, :);
  c = c + X(i, :)' * u(i);
end
b = A \ c;
ss = 0;
for i = 1:numel(u)
  ss = ss + (u(i) - X(i, :) * b) ^ 2;
end
V = inv(A) * ss / (numel(u) - size(X, 2));
at = size(X, 2) - m + 1:size(X, 2);
wald = b(at)' * (V(at, at) \ b(at));
t = b(at) ./ sqrt(diag(V(at, at)));
end

args = argv();
addpath(args{1}, fileparts(mfilename('fullpath')));
y = dlmread(args{2}, ',', 1, 0);
scratch = args{3};

if runs('volfit')
  % The benchmark through the defaults, and the result's fields.
  fit = volfit(y);
  check(fit.converged && strncmp(fit.message, 'converged', 9), 'benchmark converged');
  check(abs(fit.loglik - -1106.607881041288) < 1e-8, 'benchmark log-likelihood');
  check(isequal(fit.names, {'mu'; 'omega'; 'alpha1'; 'beta1'}), 'names');
  check(abs(fit.aic - (2 * 1106.607881041288 + 8)) < 1e-7, 'aic');
  check(abs(fit.bic - (2 * 1106.607881041288 + 4 * log(1974))) < 1e-7, 'bic');
  check(all(abs(fit.tstat - fit.params ./ fit.se) < 1e-12) && all(fit.pvalue > 0 & fit.pvalue < 1), 't and p');
  check(all(size(fit.vcov) == [4 4]) && all(fit.se_robust > 0) && numel(fit.h) == 1974 && numel(fit.z) == 1974, 'shapes');
  check(abs(fit.pvalue(3) - erfc(abs(fit.params(3) / fit.se(3)) / sqrt(2))) < 1e-15, 'p-value');

  % Options: orders, distributions, means, presample, start.
  g = volfit(y, 'gjr', 'Dist', 't', 'Mean', 'zero');
  check(g.converged && isequal(g.names, {'omega'; 'alpha1'; 'gamma1'; 'beta1'; 'nu'}), 'gjr t zero mean');
  s = volfit(y, 'tarch', 'P', 2, 'O', 1, 'Q', 1, 'Dist', 'skewt');
  check(s.converged && numel(s.params) == 8 && strcmp(s.names{end}, 'skew'), 'tarch skewed t');
  x = volfit(y, 'egarch', 'Dist', 't');
  check(x.converged && isequal(x.names, {'mu'; 'omega'; 'alpha1'; 'gamma1'; 'beta1'; 'nu'}) && x.params(5) > 0.8, 'egarch t');
  a = volfit(y, 'aparch');
  check(a.converged && strcmp(a.names{end}, 'delta') && a.params(end) > 0.2 && a.params(end) < 4, 'aparch');
  % With delta fixed at 2 the APARCH model is the GJR model, presample too.
  a2 = volfit(y, 'aparch', 'Delta', 2);
  j = volfit(y, 'gjr');
  check(a2.converged && numel(a2.params) == 5 && abs(a2.loglik - j.loglik) < 1e-8 && ...
        max(abs(a2.params - j.params)) < 1e-5, 'aparch with delta 2 is gjr');
  am = volfit(y, 'garch', 'Mean', 'arma', 'AR', 1, 'MA', 1);
  check(am.converged && isequal(am.names(1:3), {'mu'; 'ar1'; 'ma1'}) && isnan(am.h(1)) && ~isnan(am.h(2)) ...
        && numel(am.h) == numel(y), 'arma mean');
  fails(@() volfit(y, 'garch', 'AR', 1), 'volfit: AR and MA are orders of the ''arma'' mean.', 'AR without arma');
  gm = volfit(y, 'garch-m', 'MA', 1, 'Dist', 't');
  check(gm.converged && isequal(gm.names, {'mu'; 'ma1'; 'omega'; 'alpha1'; 'beta1'; 'lambda'; 'nu'}), 'garch-m');
  check(~isempty(strfind(evalc('volsummary(gm)'), 'GARCH-M(1,1)')), 'garch-m summary');
  % NAGARCH: a series simulated from known parameters gives them back
  % (each within three standard errors), and no asymmetric terms of its own.
  truth = [0.02; 0.03; 0.07; 0.85; 0.9];
  ns = volsimulate(struct('model', 'nagarch', 'params', truth), 5000, 1, 'Seed', 3);
  na = volfit(ns.y, 'nagarch');
  check(na.converged && isequal(na.names, {'mu'; 'omega'; 'alpha1'; 'beta1'; 'theta'}) && ...
        all(abs(na.params - truth) < 3 * na.se) && abs(na.persistence - (na.params(3) * (1 + na.params(5) ^ 2) + na.params(4))) < 1e-12, ...
        sprintf('nagarch recovers its parameters: %s', mat2str(na.params', 4)));
  fails(@() volfit(y, 'nagarch', 'O', 1), 'volfit: the nagarch model has no asymmetric terms: O must be 0 (use ''gjr'').', 'nagarch with O');
  % The component model: a simulated series gives its parameters back
  % (within three standard errors); its variances are the two components'
  % recursion written out (from the state the presample's flat lags stand
  % for); the persistence is rho and the unconditional variance
  % omega / (1 - rho).
  truth = [0.02; 0.004; 0.06; 0.7; 0.98; 0.05];
  cs = volsimulate(struct('model', 'cgarch', 'params', truth), 5000, 1, 'Seed', 3);
  cg = volfit(cs.y, 'cgarch');
  p = cg.params;
  [omega, alpha, beta, rho, phi] = deal(p(2), p(3), p(4), p(5), p(6));
  e = cs.y - p(1);
  b = mean(e .^ 2);
  q = omega + rho * (omega - (1 - alpha - beta) * b) / (alpha + beta - rho);
  hp = b;
  ep = b;
  h = zeros(size(e));
  for t = 1:numel(e)
    qt = omega + rho * q + phi * (ep - hp);
    h(t) = qt + alpha * (ep - q) + beta * (hp - q);
    [q, hp, ep] = deal(qt, h(t), e(t) ^ 2);
  end
  check(cg.converged && isequal(cg.names, {'mu'; 'omega'; 'alpha1'; 'beta1'; 'rho'; 'phi'}) && ...
        all(abs(p - truth) < 3 * cg.se) && max(abs(cg.h - h) ./ h) < 1e-10 && cg.persistence == rho && ...
        abs(cg.unconditional_variance - omega / (1 - rho)) < 1e-14 && alpha + beta <= rho && phi <= beta, ...
        sprintf('cgarch recovers its parameters: %s', mat2str(p', 4)));
  fails(@() volfit(y, 'cgarch', 'P', 2), 'volfit: the cgarch model takes P = 1 and Q = 1.', 'cgarch orders');
  % IGARCH: alpha + beta held at 1; its likelihood is the recursion written
  % out; its standard errors those of the model in (mu, omega, alpha) with
  % beta = 1 - alpha, from central differences of that likelihood (through
  % GARCH evaluations at given parameters), inverted; the information
  % criteria count three parameters; E h grows by omega a step.
  ig = volfit(y, 'igarch');
  p = ig.params;
  e = y - p(1);
  [hp, ep] = deal(mean(e .^ 2));
  ll = 0;
  for t = 1:numel(e)
    ht = p(2) + p(3) * ep + p(4) * hp;
    ll = ll - 0.5 * (log(2 * pi) + log(ht) + e(t) ^ 2 / ht);
    [hp, ep] = deal(ht, e(t) ^ 2);
  end
  L = @(q) getfield(volfit(y, 'garch', 'Start', [q(1) q(2) q(3) 1 - q(3)], 'Optimise', false, 'Stationary', false), 'loglik');
  se = sqrt(diag(inv(-second_differences(L, p(1:3)'))));
  f5 = volforecast(ig, 5);
  check(ig.converged && p(3) + p(4) == 1 && abs(ig.loglik / ll - 1) < 1e-12 && ...
        max(abs(ig.se(1:3) ./ se - 1)) < 1e-4 && ig.se(4) == ig.se(3) && ...
        abs(ig.aic - (-2 * ig.loglik + 6)) < 1e-9 && ig.persistence == 1 && isinf(ig.unconditional_variance) && ...
        max(abs(diff(f5.variance) - p(2))) < 1e-12, ...
        sprintf('igarch: likelihood, standard errors %s against %s', mat2str(ig.se(1:3)', 4), mat2str(se', 4)));
  fails(@() volsimulate(struct('model', 'igarch', 'params', [0 0.01 0.1 0.9]), 10, 1), ...
        ['volsimulate: the model holds its persistence at 1 and has no unconditional variance: give ''Start'' as ', ...
         'a variance, or simulate a fit.'], 'igarch has no unconditional state');
  from = volsimulate(struct('model', 'igarch', 'params', [0 0.01 0.1 0.9]), 10, 2, 'Start', 0.7, 'Seed', 1);
  check(all(abs(from.h(1, :) - (0.01 + 0.9 * 0.7)) < 1e-15) && from.start == 0.7, 'a simulation from a given variance (no news before it)');
  % FIGARCH(1, d, 1): the variances are the ARCH(inf) recursion written
  % out, its weights from (1 - beta L) and (1 - phi L) (1 - L)^d truncated
  % at 1,000 lags (before the sample the mean squared residual), and the
  % persistence their sum.
  fi = volfit(y, 'figarch');
  p = fi.params;
  [phi, beta, d] = deal(p(3), p(4), p(5));
  lambda = zeros(1000, 1);
  [delta, psi] = deal(1);
  for k = 1:1000
    [delta, last] = deal(delta * (k - 1 - d) / k, delta);
    psi = delta - phi * last + beta * psi;
    lambda(k) = -psi;
  end
  e = y - p(1);
  e2 = [mean(e .^ 2) * ones(1000, 1); e .^ 2];
  h = zeros(size(e));
  for t = 1:numel(e)
    h(t) = p(2) / (1 - beta) + lambda' * e2(999 + t:-1:t);
  end
  ll = -0.5 * sum(log(2 * pi) + log(h) + e .^ 2 ./ h);
  check(fi.converged && isequal(fi.names', {'mu', 'omega', 'alpha1', 'beta1', 'd'}) && abs(fi.loglik / ll - 1) < 1e-12 && ...
        max(abs(fi.h ./ h - 1)) < 1e-12 && abs(fi.persistence - sum(lambda)) < 1e-12 && all(lambda >= 0) && ...
        fi.loglik > volfit(y, 'garch').loglik, sprintf('figarch: the ARCH(inf) recursion, d = %.3f', d));
  % Its standard errors against central differences of the likelihood.
  L = @(q) getfield(volfit(y, 'figarch', 'Start', q, 'Optimise', false), 'loglik');
  check(max(abs(fi.se ./ sqrt(diag(inv(-second_differences(L, p')))) - 1)) < 1e-3, ...
        'figarch: standard errors against second differences');
  fails(@() volfit(y, 'figarch', 'P', 2), 'volfit: the figarch model takes P = 1 and Q = 1.', 'figarch orders');
  % A regressor of the mean: a step up halfway is found as such.
  step = [zeros(987, 1); ones(987, 1)];
  xr = volfit(y + 0.5 * step, 'garch', 'X', step);
  check(xr.converged && strcmp(xr.names{2}, 'x1') && abs(xr.params(2) - 0.5) < 3 * xr.se(2), 'mean regressor');
  xv = volfit(y, 'egarch', 'XVar', step);
  check(xv.converged && strcmp(xv.names{end}, 'v1'), 'variance regressor');
  % EGARCH-X nests EGARCH: with the regressors' coefficients at 0, EGARCH's
  % log-likelihood; fitted, at least EGARCH's.
  eg = volfit(y, 'egarch');
  eg0 = volfit(y, 'egarch', 'XVar', step, 'Start', [eg.params; 0], 'Optimise', false);
  check(abs(eg0.loglik - eg.loglik) < 1e-12 * abs(eg.loglik) && xv.loglik >= eg.loglik, 'EGARCH-X nests EGARCH');
  fails(@() volfit(y, 'garch', 'XVar', step), 'volfit: variance regressors are for the egarch model.', 'XVar elsewhere');
  fails(@() volfit(y, 'garch-m', 'Mean', 'arma'), 'volfit: the garch-m model takes a constant or zero mean, with MA terms (''MA'').', 'garch-m with an arma mean');
  fails(@() volfit(y, 'garch', 'X', [1; 2]), 'volfit: X must be a real matrix of finite values with one row per observation.', 'X rows');
  e = volfit(y, 'garch', 'Dist', 'GED');
  check(e.converged && strcmp(e.names{end}, 'nu') && e.params(end) < 2, 'ged: tails heavier than normal');
  p = volfit(y, 'Presample', [0.2 0.3]);
  check(p.converged && abs(p.loglik - fit.loglik) > 1e-6, 'presample changes the fit');
  st = volfit(y, 'Start', fit.params);
  check(abs(st.loglik - fit.loglik) < 1e-9, 'start at the optimum');
  % GARCH with t errors on these returns presses on the persistence bound:
  % without it the likelihood is at least as high.
  c = volfit(y, 'Dist', 't');
  u = volfit(y, 'Dist', 't', 'Stationary', false);
  check(c.converged && c.binding == 1 && u.converged && u.loglik >= c.loglik - 1e-9, 'stationarity constraint');
  check(~isempty(strfind(c.message, 'the persistence constraint binds')) && isempty(strfind(u.message, 'persistence')), ...
        'a binding persistence constraint is named');
  % GARCH(2,2): alpha2 on its bound 0 has no standard error; the others
  % come from the free parameters' Hessian.
  g22 = volfit(y, 'P', 2, 'Q', 2);
  check(g22.converged && g22.params(4) == 0 && isnan(g22.se(4)) && all(g22.se([1:3, 5:6]) > 0) && ...
        all(g22.se_robust([1:3, 5:6]) > 0) && ~isempty(strfind(g22.message, 'on a bound: alpha2 (')), ...
        'a parameter on its bound');
  % The persistence weights the news terms by the errors' moments: for the
  % threshold model and APARCH with t errors on these returns it is below 1
  % (0.980 and 0.987), so the default fit is the unconstrained one.
  check(abs(fit.persistence - sum(fit.params(3:4))) < 1e-15 && ...
        abs(fit.unconditional_variance - fit.params(2) / (1 - fit.persistence)) < 1e-15 && ...
        abs(fit.half_life - log(0.5) / log(fit.persistence)) < 1e-12, 'persistence, unconditional variance, half-life');
  for m = {'tarch', 'aparch'}
    a = volfit(y, m{1}, 'Dist', 't');
    b = volfit(y, m{1}, 'Dist', 't', 'Stationary', false);
    check(a.converged && a.binding == 0 && abs(a.loglik - b.loglik) < 1e-8 && a.persistence > 0.97 && ...
          a.persistence < 0.99 && (isnan(a.unconditional_variance) == strcmp(m{1}, 'aparch')), ...
          [m{1} ' t: stationary as fitted']);
  end
  % Kinked in mu: on these simulated series the estimate of mu sits on a
  % kink (an observation), where one piece's curvature is the slope's
  % jump; the standard error must follow the profile likelihood's
  % curvature over +-3 standard errors (mu held at 25 values by 'Fix').
  for c = {'tarch', [0.05 0.02 0.05 0.08 0.9], 1006; 'egarch', [0.05 0 -0.05 0.15 0.97], 1015}'
    [m, truth, seed] = c{:};
    sim = volsimulate(struct('model', m, 'params', truth), 2000, 1, 'Start', 'unconditional', 'Burn', 500, 'Seed', seed);
    k = volfit(sim.y, m);
    grid = k.params(1) + k.se(1) * linspace(-3, 3, 25);
    profile = arrayfun(@(v) getfield(volfit(sim.y, m, 'Fix', {'mu', v}), 'loglik'), grid);
    bend = polyfit(linspace(-3, 3, 25), profile - k.loglik, 2);
    check(k.converged && abs(sqrt(-0.5 / bend(1)) - 1) < 0.1 && abs(k.se_robust(1) / k.se(1) - 1) < 0.2, ...
          sprintf('%s: the standard error of mu on a kink follows the profile (%.3f of it)', m, 1 / sqrt(-0.5 / bend(1))));
  end
  % Ten observations: what has no standard error is said, and why.
  ten = volfit(y(51:60));
  check(~isempty(strfind(ten.message, 'on a bound: omega, alpha1')) && all(isnan(ten.se([2 3]))) && all(ten.se([1 4]) > 0), ...
        'a short sample says which standard errors it lacks');
  few = volfit(y, 'MaxEval', 3);
  check(~few.converged && ~isempty(strfind(few.message, 'evaluation limit')), 'evaluation limit reported');
  % MaxEval bounds the whole search (the last gradient and the Hessians for
  % the verdict and the standard errors come beyond it: 3 for GARCH), and a
  % search that reaches the maximum within it has converged.
  enough = volfit(y, 'MaxEval', 20);
  check(few.iterations <= 3 + 3 && enough.converged && enough.iterations <= 20 + 3 && ...
        abs(enough.loglik - fit.loglik) < 1e-9, 'MaxEval is a budget');

  % Fix holds parameters at given values: no standard errors there, the
  % others free; a name the model lacks, or a value outside its space, is
  % refused.
  fx = volfit(y, 'gjr', 'Dist', 't', 'Fix', {'gamma1', 0, 'nu', 8});
  fr = volfit(y, 'gjr', 'Dist', 't');
  check(fx.converged && fx.params(4) == 0 && fx.params(6) == 8 && all(isnan(fx.se([4 6]))) && ...
        all(fx.se([1:3, 5]) > 0) && isequal(fx.fixed, {'gamma1'; 'nu'}) && fx.loglik < fr.loglik && fx.binding == 0, ...
        'Fix holds parameters');
  fails(@() volfit(y, 'Fix', {'beta9', 2}), 'volfit: Fix names no parameter ''beta9'' of this model (its parameters: mu, omega, alpha1, beta1).', 'Fix name');
  fails(@() volfit(y, 'Fix', {'beta1', 2}), 'volfit: Fix holds beta1 at 2, outside the parameter space of the model.', 'Fix value');
end

if runs('voldiag')
  % voldiag: each statistic worked out here observation by observation on
  % the GJR-t fit's residuals, and the tests' size on GARCH series.
  fr = volfit(y, 'gjr', 'Dist', 't');
  dg = voldiag(fr);
  z = fr.z;
  T = numel(z);
  zc = z - mean(z);
  rho = zeros(1, 5);
  for k = 1:5
    for t = k + 1:T
      rho(k) = rho(k) + zc(t) * zc(t - k);
    end
  end
  rho = rho / sum(zc .^ 2);
  q = 0;
  for k = 1:5
    q = q + (5 - k + 1) / 5 * rho(k) ^ 2 / (T - k);
  end
  q = T * (T + 2) * q;
  % The ARCH-LM and sign bias regressions take the gradient of log h in
  % the five parameters of the variance and mean (central differences of
  % the recursion written out) beside a constant and the terms tested.
  p = fr.params;
  check(max(abs(gjr_variance(y, p) - fr.h) ./ fr.h) < 1e-12, 'GJR variances written out');
  G = zeros(T, 5);
  for j = 1:5
    d = zeros(size(p));
    d(j) = 1e-5 * max(abs(p(j)), 1e-3);
    G(:, j) = (log(gjr_variance(y, p + d)) - log(gjr_variance(y, p - d))) / (2 * d(j));
  end
  e = z .^ 2;
  X = [ones(T - 5, 1), G(6:end, :), zeros(T - 5, 5)];
  for t = 6:T
    X(t - 5, 7:11) = e(t - 1:-1:t - 5)';
  end
  lm = tail_wald(e(6:end) - 1, X, 5);
  u = voldist('cdf', 't', fr.params(end), z);
  counts = zeros(20, 1);
  for t = 1:T
    i = min(floor(20 * u(t)), 19) + 1;
    counts(i) = counts(i) + 1;
  end
  pearson20 = sum((counts - T / 20) .^ 2) / (T / 20);
  % The sign bias regression likewise.
  X = zeros(T - 1, 9);
  for t = 2:T
    X(t - 1, :) = [1, G(t, :), z(t - 1) < 0, (z(t - 1) < 0) * z(t - 1), (z(t - 1) >= 0) * z(t - 1)];
  end
  [joint, tvalues] = tail_wald(e(2:end) - 1, X, 3);
  % Nyblom's statistics from the scores volfit keeps ('Scores'), which are
  % those voldiag works out again where they are not kept.
  frs = volfit(y, 'gjr', 'Dist', 't', 'Scores', true);
  S = frs.scores;
  C = zeros(size(S));
  acc = zeros(1, size(S, 2));
  for t = 1:size(S, 1)
    acc = acc + S(t, :);
    C(t, :) = acc;
  end
  L = sum(C .^ 2) ./ (T * sum(S .^ 2));
  Lc = 0;
  for t = 1:T
    Lc = Lc + C(t, :) * ((S' * S) \ C(t, :)');
  end
  Lc = Lc / T;
  dgs = voldiag(frs);
  % The scores in the data's units (percent here, times 100): their outer
  % product is the sandwich's meat.
  es = volfit(100 * y, 'egarch', 'Dist', 't', 'Scores', true);
  check(norm(es.vcov * (es.scores' * es.scores) * es.vcov - es.vcov_robust) < 1e-10 * norm(es.vcov_robust), ...
        'scores in the data''s units');
  check(max(abs(dgs.nyblom.statistic - [L(:); Lc])) < 1e-9 && max(abs(dg.nyblom.statistic - dgs.nyblom.statistic)) < 1e-9 && ...
        isequal(dgs.nyblom.names{end}, 'joint'), 'voldiag Nyblom');
  check(abs(dg.ljungbox_z.statistic(2) - q) < 1e-9 * q && dg.ljungbox_z.lag(2) == 5 && ...
        abs(dg.archlm.statistic(1) - lm) < 1e-6 * lm && abs(dg.pearson.statistic(1) - pearson20) < 1e-9 * pearson20 && ...
        abs(dg.archlm.pvalue(1) - gammainc(dg.archlm.statistic(1) / 2, 2.5, 'upper')) < 1e-12 && ...
        max(abs(dg.signbias.statistic - [tvalues; joint])) < 1e-6 && ...
        ~isempty(strfind(evalc('voldiag(fr)'), 'Sign bias')), 'voldiag statistics');
  % The news impact curve against GJR's and GARCH-M's recursions written
  % out: the variance before the residual from presample values at the
  % unconditional variance v (GJR's asymmetric one v / 2).
  gj = volfit(y, 'gjr');
  ng = voldiag(gj);
  p = gj.params;
  v = gj.unconditional_variance;
  want = p(2) + (p(3) + p(4) * (ng.news.e < 0)) .* ng.news.e .^ 2 + p(5) * (p(2) + (p(3) + p(4) / 2) * v + p(5) * v);
  gmf = volfit(y, 'garch-m');
  nm = voldiag(gmf);
  q = gmf.params;
  v = gmf.unconditional_variance;
  want_m = q(2) + q(3) * nm.news.e .^ 2 + q(4) * (q(2) + (q(3) + q(4)) * v);
  close all;
  fig = figure('visible', 'off');
  printed = evalc('nd = voldiag(gj, ''Plot'', true);');
  check(max(abs(ng.news.h - want) ./ want) < 1e-13 && max(abs(nm.news.h - want_m) ./ want_m) < 1e-13 && ...
        numel(ng.news.e) == 201 && isempty(printed) && numel(findall(0, 'type', 'figure')) == 1 && ...
        ~isempty(findobj(fig, 'type', 'line')), 'news impact curve');
  close all;
  % The gradient of log h where the model's series start with undefined
  % rows (an ARMA mean) or a parameter is held.
  for opts = {{'garch', 'Mean', 'arma', 'AR', 1, 'MA', 1}, {'gjr', 'Dist', 't', 'Fix', {'alpha1', 0.01}}}
    dd = voldiag(volfit(y, opts{1}{:}));
    p = [dd.archlm.pvalue(:); dd.signbias.pvalue(:)];
    check(all(p > 0 & p <= 1), sprintf('voldiag of a %s fit with %s', opts{1}{1}, opts{1}{2}));
  end
  % The bootstrap's p-values against a replicate made here: the fit's
  % model simulated from its unconditional state, fitted, diagnosed.
  db = voldiag(fr, 'Bootstrap', 1, 'Seed', 5, 'Progress', false);
  sim = volsimulate(fr, fr.nobs, 1, 'Start', 'unconditional', 'Burn', 500, 'Seed', 5);
  ds = voldiag(volfit(sim.y, 'gjr', 'Dist', 't'));
  above = @(field) (1 + (abs(ds.(field).statistic(:)) >= abs(dg.(field).statistic(:)))) / 2;
  check(isequal(db.archlm.pvalue(:), above('archlm')) && isequal(db.signbias.pvalue(:), above('signbias')) && ...
        isequal(db.pearson.pvalue(:), above('pearson')) && isequal(db.nyblom.pvalue(:), above('nyblom')) && ...
        isequal(db.archlm.pvalue_asymptotic, dg.archlm.pvalue) && db.pearson.replicates == 1, ...
        'voldiag''s p-values by the parametric bootstrap');
  fails(@() voldiag(volfit(y, 'garch', 'X', (1:numel(y))' / 1000), 'Bootstrap', 9), ...
        'voldiag: Bootstrap simulates the fitted model, which needs the future of its regressors: not for a fit with X or XVar.', ...
        'voldiag bootstrap of a fit with regressors');
  fails(@() voldiag(volfit(y, 'garch', 'Start', [0.01 0.01 0.2 0.85], 'Optimise', false, 'Stationary', false), 'Bootstrap', 3), ...
        'voldiag: Bootstrap simulates the fitted model, whose persistence is 1.05 (1 or more): its variances grow without bound.', ...
        'voldiag bootstrap of an explosive model');
  % A model evaluated at given parameters: its replicates are evaluated
  % there too (none "converges"), and all of them count.
  de = voldiag(volfit(y, 'garch', 'Start', [0.01 0.01 0.1 0.85], 'Optimise', false), 'Bootstrap', 3, 'Progress', false);
  check(de.archlm.replicates == 3 && all(isfinite(de.archlm.pvalue)), 'voldiag bootstrap of an evaluated model');
  % Size at 5%: 200 GARCH(1,1) series of 1,500 with normal errors, fitted as
  % such: each test rejects in 1.5% to 10% of them (5% +- 2.8 standard
  % errors of a proportion of 200).
  randn('seed', 11);
  rejected = zeros(1, 18);
  for s = 1:200
    w = randn(2000, 1);
    h = 0.4;
    x = zeros(2000, 1);
    for t = 1:2000
      h = 0.02 + 0.08 * x(max(t - 1, 1)) ^ 2 * (t > 1) + 0.9 * h;
      x(t) = sqrt(h) * w(t);
    end
    ds = voldiag(volfit(x(501:end), 'garch', 'Mean', 'zero'));
    p = [ds.ljungbox_z.pvalue, ds.ljungbox_z2.pvalue, ds.archlm.pvalue, ds.signbias.pvalue', ds.pearson.pvalue(1:2), ...
         ds.nyblom.pvalue'];
    rejected = rejected + (p < 0.05);
  end
  check(all(rejected >= 3 & rejected <= 20), sprintf('voldiag sizes: %s of 200', mat2str(rejected)));
end

if runs('volfit')
  % Refusals, each naming what is wrong.
  fails(@() volfit('abc'), 'volfit: the data y must be a real numeric vector.', 'text data');
  fails(@() volfit([1; NaN; 2]), 'volfit: the data y hold NaN or Inf (at observation 2).', 'NaN');
  codes = volcodes();
  listed = sprintf('''%s'', ', codes.models{1:end - 1});
  fails(@() volfit(y, 'egarchx'), sprintf('volfit: unknown model ''egarchx'': the models are %s and ''%s''.', listed(1:end - 2), codes.models{end}), 'model');
  fails(@() volfit(y, 'garch', 'Delta', 1.5), 'volfit: Delta is an option of the aparch model.', 'delta elsewhere');
  fails(@() volfit(y, 'garch', 'Mean', 'ar'), 'volfit: unknown mean model ''ar'': the mean models are ''constant'', ''zero'' and ''arma''.', 'mean');
  listed = sprintf('''%s'', ', codes.dists{1:end - 1});
  fails(@() volfit(y, 'garch', 'Dist', 'cauchy'), sprintf('volfit: unknown distribution ''cauchy'': the distributions are %s and ''%s''.', listed(1:end - 2), codes.dists{end}), 'dist');
  fails(@() volfit(y, 'garch', 'Lags', 2), 'volfit: unknown option ''Lags''.', 'option');
  fails(@() volfit(y, 'garch', 'P'), 'volfit: options come in name-value pairs.', 'pairs');
  fails(@() volfit(y(1:5)), 'volfit: 5 observations are too few for this model: it needs at least 6.', 'short');
  fails(@() volfit(y, 'garch', 'O', 1), 'volfit: the garch model has no asymmetric terms: O must be 0 (use ''gjr'').', 'garch O');
  fails(@() volfit(y, 'garch', 'Start', [0 0.01 0.6 0.6]), 'volfit: the starting values are outside the parameter space of the model.', 'infeasible start');
  fails(@() volfit(y(1:40), 'tarch', 'Dist', 'ged', 'P', 0, 'O', 2, 'Q', 0, 'Optimise', false, 'Start', [0.003 0.1 0 0.057 -9.5e-93]), ...
        'volfit: the likelihood is not defined at the starting values.', 'likelihood undefined at the start');
  fails(@() volfit(y, 'garch', 'Start', [0 1]), 'volfit: Start must hold 4 finite values, in the order mu, omega, alpha1, beta1.', 'start size');
  fails(@() volfit(y, 'garch', 'P', -1), 'volfit: P must be a whole number from 0 to 8.', 'order');
  fails(@() volfit(y, 'Stationary', 'no'), 'volfit: Stationary must be true or false.', 'Stationary a string');
  fails(@() volfit(y, 'garch', 'Presample', [0.2 0.3 0.1]), 'volfit: the garch model uses 2 presample values, not 3.', 'presample unused');
  fails(@() volfit(y, 'egarch', 'Presample', [0.2 0.3]), 'volfit: the egarch model uses 1 presample value, not 2.', 'egarch presample');
  fails(@() volfit(ones(500, 1)), 'volfit: data series must vary: its 500 observations are all equal.', 'constant series');
  fails(@() volfit(y * 1e200), 'volfit: data series must have a standard deviation between 1e-60 and 1e60 (it has 4.7e+199): rescale them.', 'huge scale');
  fails(@() volfit(y, 'garch', 'X', [step, 2 * step]), 'volfit: column 2 of the mean regressors is 0 throughout or a combination of the others and the constant.', 'collinear regressors');
end

if runs('volsummary')
  % Printed and drawn.
  g = volfit(y, 'gjr', 'Dist', 't', 'Mean', 'zero');
  few = volfit(y, 'MaxEval', 3);
  text = evalc('volsummary(g)');
  check(~isempty(strfind(text, 'GJR(1,1,1) with Student''s t errors')) && ~isempty(strfind(text, 'gamma1')) ...
        && ~isempty(strfind(text, 'Converged')), 'volsummary');
  text = evalc('volsummary(few)');
  check(~isempty(strfind(text, 'NOT CONVERGED')), 'volsummary shows a failed fit');
end
if runs('volplot')
  fit = volfit(y);
  warning('off', 'Octave:gnuplot-graphics');
  graphics_toolkit('gnuplot');
  file = fullfile(scratch, 'volplot_test.png');
  if exist(file, 'file')
    delete(file);
  end
  volplot(fit, 'File', file);
  info = dir(file);
  check(numel(info) == 1 && info.bytes > 1000, 'volplot file');
  % Into the current figure, an invisible one: nothing printed, no second
  % figure; the residuals' bands are the fitted skewed t's 0.5% and 99.5%
  % quantiles (its distribution function, integrated here, at them).
  close all;
  skew = volfit(y, 'gjr', 'Dist', 'skewt');
  f = figure('visible', 'off');
  printed = evalc('volplot(skew, ''Dates'', 725000 + (1:numel(y))'')');
  panels = findobj(f, 'type', 'axes', 'visible', 'on');  % not the keys beside them
  dashed = findobj(panels, 'type', 'line', 'linestyle', '--');
  levels = sort(cellfun(@(v) v(1), get(dashed, 'ydata')));
  nu = skew.params(end - 1);
  lambda = skew.params(end);
  c = gamma((nu + 1) / 2) / (sqrt(pi * (nu - 2)) * gamma(nu / 2));
  a = 4 * lambda * c * (nu - 2) / (nu - 1);
  b = sqrt(1 + 3 * lambda ^ 2 - a ^ 2);
  density = @(z) b * c * (1 + ((b * z + a) ./ (1 + lambda * sign(z + a / b))) .^ 2 / (nu - 2)) .^ (-(nu + 1) / 2);
  check(isempty(printed) && numel(findall(0, 'type', 'figure')) == 1 && numel(levels) == 2 && ...
        abs(quadgk(density, -Inf, levels(1)) - 0.005) < 1e-7 && abs(quadgk(density, -Inf, levels(2)) - 0.995) < 1e-7, ...
        'volplot draws into the current figure, bands from the fitted distribution');
  close all;
end
check(~isempty(strfind(evalc('help volfit'), 'Dist')), 'help volfit');

if runs('volfit')
  % Profile-likelihood intervals.  With the variance constant (alpha and
  % beta held at 0) the profile of mu is closed: omega's maximum at mu is
  % the mean square about it, D(mu) = T log(1 + (mu - ybar)^2 / s^2).
  flat = volfit(y, 'garch', 'Fix', {'alpha1', 0, 'beta1', 0});
  pm = volprofile(flat, 'mu');
  T = numel(y);
  s = sqrt(mean((y - mean(y)) .^ 2));
  want = mean(y) + [-1 1] * s * sqrt(exp(2 * gammaincinv(0.95, 0.5) / T) - 1);
  check(max(abs(pm.interval - want)) < 1e-6 * s && ~any(pm.edge) && isempty(pm.note), ...
        sprintf('profile of a constant variance''s mu: %s against %s', mat2str(pm.interval, 10), mat2str(want, 10)));
  % GJR-t on the benchmark: at each end, volfit with the parameter held
  % there is 3.84 below the maximum, and the Wald interval lies elsewhere.
  gjr = volfit(y, 'gjr', 'Dist', 't');
  pa = volprofile(gjr, {'alpha1', 'beta1'});
  for k = 1:2
    for e = 1:2
      held = volfit(y, 'gjr', 'Dist', 't', 'Fix', {pa(k).name, pa(k).interval(e)});
      D = 2 * (gjr.loglik - held.loglik);
      check(abs(D - 2 * gammaincinv(0.95, 0.5)) < 1e-3, sprintf('profile of %s: D %.6f at its end %g', pa(k).name, D, pa(k).interval(e)));
    end
    check(pa(k).interval(1) < pa(k).estimate && pa(k).estimate < pa(k).interval(2) && ...
          max(abs(pa(k).interval - pa(k).wald)) > 1e-3 * gjr.se(strcmp(gjr.names, pa(k).name)), ...
          sprintf('profile of %s: around the estimate, not the Wald interval', pa(k).name));
  end
  % A small news coefficient: the lower end is the bound 0.
  small = volsimulate(struct('model', 'garch', 'dist', 'normal', 'params', [0 0.1 0.01 0.9]), 500, 1, ...
                      'Start', 'unconditional', 'Seed', 11);
  pe = volprofile(volfit(small.y, 'garch'), 'alpha1');
  check(isequal(pe.edge, [true false]) && pe.interval(1) >= 0 && pe.interval(1) < 1e-6, ...
        sprintf('profile to the edge: %s', mat2str(pe.interval, 4)));
  refusals = {
    {3}, 'volprofile: the first argument must be a fit of volfit or mvolfit.';
    {flat, 'alpha1'}, 'volprofile: alpha1 is held by the fit''s Fix: it has no interval.';
    {gjr, 'alfa1'}, 'volprofile: the fit has no parameter ''alfa1'' (its parameters: mu, omega, alpha1, gamma1, beta1, nu).';
    {gjr, 'alpha1', 'Level', 1}, 'volprofile: Level must lie strictly between 0 and 1.'};
  for k = 1:size(refusals, 1)
    fails(@() volprofile(refusals{k, 1}{:}), refusals{k, 2}, sprintf('volprofile refusal %d', k));
  end
end

failed = check();
if failed
  printf('%d checks failed\n', failed);
  exit(1);
end
printf('volfit: all checks passed\n');
