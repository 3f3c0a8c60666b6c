% Tests of volsimulate, volforecast, volbacktest and volroll in GNU Octave:
% forecasts against closed forms written out here and against the mean of
% simulated paths, the unconditional variance at long horizons, the
% expected shortfall against quadrature, simulation's reproducibility,
% the backtests on hand-computed cases (none, all and underflowing
% counts), a rolling run with failing windows, and the refusals.
%
%   octave-cli test_forecast.m <module dir> <dem-gbp-returns.csv> <scratch dir> [functions]
%
% functions: volforecast, precision (volforecast's simulated figures, their
% standard errors and the bootstrap's intervals), voldist, volsimulate,
% volbacktest, volcompare or volroll, comma-separated, runs their cases
% alone (RUNS).
1;

args = argv();
addpath(args{1}, fileparts(mfilename('fullpath')));
y = dlmread(args{2}, ',', 1, 0);
scratch = args{3};

if runs('volforecast')
  % GARCH(1,1) and GJR(1,1,1) against their closed forms:
  % E h(k) = hbar + p^(k-1) (h(1) - hbar), p = alpha + gamma E[z^2; z < 0] + beta.
  for c = {{'garch', 'normal', 0.5}, {'gjr', 't', 0.5}, {'gjr', 'skewt', NaN}}
    [model, dist, n2] = deal(c{1}{:});
    fit = volfit(y, model, 'Dist', dist);
    f = volforecast(fit, 30, 'Paths', 200);
    b = @(name) fit.params(strcmp(fit.names, name));
    g = 0;
    if strcmp(model, 'gjr')
      g = b('gamma1');
    end
    if isnan(n2)
      n2 = quadgk(@(z) z .^ 2 .* voldist('pdf', dist, fit.params(end - 1:end), z), -Inf, 0);
    end
    % omega (1 + p + ... + p^(k-2)) + p^(k-1) h(1), p = alpha + gamma E[z^2; z < 0] + beta
    p = b('alpha1') + g * n2 + b('beta1');
    want = b('omega') * cumsum([0; p .^ (0:28)']) + p .^ (0:29)' * f.variance(1);
    check(strcmp(f.method, 'closed form') && max(abs(f.variance - want) ./ want) < 1e-12, ...
          sprintf('%s-%s closed form: %g', model, dist, max(abs(f.variance - want) ./ want)));
    check(isfield(f, 'VaR') && all(size(f.VaR) == [30 2]) && all(f.VaR(:) < 0), [model ' VaR shape and sign']);
  end

  % Long horizons tend to the unconditional variance.
  fit = volfit(y, 'gjr');
  f = volforecast(fit, 3000, 'Paths', 100);
  check(abs(f.variance(end) / fit.unconditional_variance - 1) < 1e-6, 'long horizon: the unconditional variance');

  % Every model and distribution: the forecast against the mean of 100,000
  % simulated paths (another seed) at horizons 5 and 20, where E h exists
  % (horizon 1 is known: the same to 1e-12): of the 44 comparisons (EGARCH
  % with t errors has no E h there), each within three Monte Carlo standard
  % errors but at most one (by chance, one in 370 each: two or more one time
  % in 150), and that one within four.  The t distributions' nu is held at 10: the simulated variances'
  % standard error wants E z^4, infinite at DEM/GBP's nu of about 4 (the
  % generalised hyperbolic skewed t's at 20: its heavy tail falls as
  % |z|^(-nu/2 - 1)).  The registry's models and distributions; tails
  % heavier than any exponential (the t family's polynomial ones, the
  % generalised hyperbolic skewed t's heavy one, Johnson's SU's) leave
  % EGARCH without E h.
  codes = volcodes();
  models = codes.models;
  dists = codes.dists;
  t_family = strcmp(dists, 't') | strcmp(codes.skews, 't');
  ghst = strcmp(dists, 'ghst');
  no_mgf = t_family | ghst | strcmp(dists, 'jsu');
  N = 100000;
  beyond = {};
  compared = 0;
  for i = 1:numel(models)
    for j = 1:numel(dists)
      fix = {};
      if t_family(j)
        fix = {'Fix', {'nu', 10}};
      elseif ghst(j)
        fix = {'Fix', {'nu', 20}};
      end
      fit = volfit(y, models{i}, 'Dist', dists{j}, fix{:});
      f = volforecast(fit, 20, 'Paths', N, 'Seed', 2 * (10 * i + j));
      sim = volsimulate(fit, 20, N, 'Seed', 2 * (10 * i + j) + 1);
      mc = mean(sim.h, 2);
      se = std(sim.h, 0, 2) / sqrt(N);
      check(abs(f.variance(1) / sim.h(1, 1) - 1) < 1e-12, sprintf('%s-%s horizon 1', models{i}, dists{j}));
      for k = [5 20]
        what = sprintf('%s-%s horizon %d', models{i}, dists{j}, k);
        if ~f.variance_exists(k)
          check(isnan(f.variance(k)) && strcmp(models{i}, 'egarch') && no_mgf(j) && ~isempty(strfind(f.method, 'does not exist')) && ...
                ~isempty(f.notes) && f.variance_median(k) > 0, [what ': no E h, said so']);
          continue
        end
        z = (f.variance(k) - mc(k)) / sqrt(se(k) ^ 2 + f.variance_se(k) ^ 2);
        compared = compared + 1;
        check(abs(z) < 4, sprintf('%s: %.6g against %.6g simulated (%.2f standard errors)', what, f.variance(k), mc(k), z));
        if abs(z) >= 3
          beyond{end + 1} = sprintf('%s (%.2f)', what, z);
        end
      end
      % The one-period VaR at horizon 1 against the simulated returns' quantile.
      r = sort(sim.y(1, :));
      check(abs(mean(sim.y(1, :) < f.VaR(1, 2)) - 0.05) < 4 * sqrt(0.05 * 0.95 / N), ...
            sprintf('%s-%s VaR(1) at 5%%: %.4f of paths below', models{i}, dists{j}, mean(sim.y(1, :) < f.VaR(1, 2))));
    end
  end

  check(numel(beyond) <= 1, ['beyond three standard errors: ', strjoin(beyond, ', ')]);
  want = 2 * (numel(models) * numel(dists) - any(strcmp(models, 'egarch')) * sum(no_mgf));
  check(compared == want, sprintf('%d comparisons, not %d', compared, want));
  printf('forecasts against simulation beyond three standard errors: %d of %d %s\n', numel(beyond), compared, strjoin(beyond, ', '));
end

if runs('voldist')
  % Each distribution's density by quadrature: mass 1, mean 0, variance 1,
  % and the distribution function its integral; the expected shortfall
  % against quadrature.
  codes = volcodes();
  for dist = codes.dists
    dist = dist{1};
    shape = dist_reference(dist);
    f = @(z) voldist('pdf', dist, shape, z);
    moments = arrayfun(@(k) integral(@(z) z .^ k .* f(z), -Inf, Inf, 'AbsTol', 1e-14, 'RelTol', 1e-13), 0:2);
    check(all(abs(moments - [1 0 1]) < 1e-10), sprintf('%s: mass, mean and variance %s', dist, mat2str(moments, 12)));
    for x = [-2.5 -0.4 0.3 1.7]
      F = integral(f, -Inf, x, 'AbsTol', 1e-14, 'RelTol', 1e-13);
      check(abs(voldist('cdf', dist, shape, x) - F) < 1e-10, sprintf('cdf %s at %g', dist, x));
    end
    for a = [0.01 0.05 0.7]
      q = voldist('quantile', dist, shape, a);
      num = quadgk(@(z) z .* voldist('pdf', dist, shape, z), -Inf, q, 'AbsTol', 1e-13, 'RelTol', 1e-12) / a;
      [es, at] = voldist('es', dist, shape, a);
      check(abs(es - num) < 1e-10 && isequal(at, q), sprintf('es %s at %g, and the quantile it is taken at', dist, a));
    end
  end

  % Far out in both kinds of tail, where the 40-digit reference stops
  % (tests/peers/dist_tails.py): the generalised hyperbolic skewed t's (a
  % power one at skew -0.6, an exponential one at 1.5) at 1e-50, 1e-100
  % and 1e-200 (the power tail's density underflows beyond), and the
  % GED's of nu 30, lighter than any exponential, where its incomplete
  % gamma function leaves the doubles' range (from about 1e-90), to 1e-300:
  % the distribution function and the partial first moment at the
  % quantiles against Octave's adaptive quadrature, in t = z / x over the
  % power tail, in s = z - x over the others, of the density over p
  % (1e-10).
  for c = {{'ghst', [7 -0.6], [1e-50 1e-100 1e-200]}, {'ghst', [5 1.5], [1e-50 1e-100 1e-200]}, ...
           {'ged', 30, [1e-100 1e-200 1e-300]}}
    [dist, shape, levels] = c{1}{:};
    for p = levels
      f = @(x) voldist('pdf', dist, shape, x) / p;
      [es, q] = voldist('es', dist, shape, p);
      if strcmp(dist, 'ghst') && shape(2) < 0
        F = integral(@(t) f(q ./ t) .* (-q) ./ t .^ 2, 0, 1, 'RelTol', 1e-13, 'AbsTol', 0) * p;
        M = integral(@(t) (q ./ t) .* f(q ./ t) .* (-q) ./ t .^ 2, 0, 1, 'RelTol', 1e-13, 'AbsTol', 0) * p;
      else
        F = integral(@(s) f(q - s), 0, Inf, 'RelTol', 1e-13, 'AbsTol', 0) * p;
        M = integral(@(s) (q - s) .* f(q - s), 0, Inf, 'RelTol', 1e-13, 'AbsTol', 0) * p;
      end
      check(abs(F / p - 1) < 1e-10 && abs(es / (M / p) - 1) < 1e-10 && abs(voldist('cdf', dist, shape, q) / p - 1) < 1e-10, ...
            sprintf('%s %s at %g: F(q) / p - 1 = %.2g, es %.6g against %.6g', dist, mat2str(shape), p, F / p - 1, es, M / p));
    end
  end

  % Beyond the fits' nu (100) Octave's Bessel function overflows near the
  % mode and the density takes the integral behind it: still a density
  % of mean 0 and variance 1 there (by the trapezoidal rule on a grid of
  % 0.02, whose error on the whole line falls faster than any power of
  % the step for a density this smooth).
  z = -40:0.02:40;
  f = voldist('pdf', 'ghst', [500 0.5], z);
  moments = 0.02 * [sum(f), sum(z .* f), sum(z .^ 2 .* f)];
  check(all(abs(moments - [1 0 1]) < 1e-10), sprintf('ghst at nu 500: mass, mean and variance %s', mat2str(moments, 12)));

  % The persistence weights the news by the errors' moments, which the
  % engine takes by its own quadratures or closed forms: APARCH's (power
  % 1.5) E|z|^d and E[|z|^d; z < 0] against Octave's quadrature of the
  % density, for every distribution (1e-10).

  for dist = codes.dists
    dist = dist{1};
    shape = dist_reference(dist);
    f = @(z) voldist('pdf', dist, shape, z);
    d = 1.5;
    both = integral(@(z) abs(z) .^ d .* f(z), -Inf, Inf, 'AbsTol', 1e-14, 'RelTol', 1e-13);
    left = integral(@(z) abs(z) .^ d .* f(z), -Inf, 0, 'AbsTol', 1e-14, 'RelTol', 1e-13);
    a = volfit(y, 'aparch', 'Dist', dist, 'Delta', d, 'Start', [0 0.02 0.05 0.1 0.8 shape(:)'], 'Optimise', false);
    check(abs(a.persistence - (0.05 * both + 0.1 * left + 0.8)) < 1e-10, sprintf('%s: the persistence''s moments', dist));
  end

  % The t's quantiles far out in the tails, where Octave's inverse
  % incomplete beta function fails for a large nu (R's qt(1e-8, 30) and
  % qt(1e-8, 300), scaled to unit variance, to 10 digits).
  check(abs(voldist('quantile', 't', 30, 1e-8) / -7.3003060357 - 1) < 1e-9, 't quantile at 1e-8, nu 30');
  check(abs(voldist('quantile', 't', 300, 1e-8) / -5.7483227350 - 1) < 1e-9, 't quantile at 1e-8, nu 300');
end

if runs('volsimulate')
  % Simulation: the same seed, the same paths; a path's first step is the
  % fit's recursion one step on; bootstrap shocks come from the residuals.
  fit = volfit(y, 'egarch', 'Dist', 'ged');
  a = volsimulate(fit, 50, 3, 'Seed', 5);
  b = volsimulate(fit, 50, 3, 'Seed', 5);
  c = volsimulate(fit, 50, 3, 'Seed', 6);
  check(isequal(a, b) && ~isequal(a.y, c.y), 'same seed, same paths');
  check(all(all(abs(a.z - a.e ./ sqrt(a.h)) < 1e-12)), 'z is e over the volatility');
  d = volsimulate(fit, 50, 2, 'Shocks', 'bootstrap', 'Seed', 1);
  check(all(ismember(d.z(:), fit.z)), 'bootstrap shocks are residuals');
  given = randn(50, 2);
  g = volsimulate(fit, 50, 2, 'Shocks', given);
  check(isequal(g.z, given), 'given shocks');
  given = struct('model', 'gjr', 'dist', 't', 'params', [0 0.02 0.03 0.1 0.85 7]);
  s = volsimulate(given, 2000, 4, 'Seed', 3);
  check(all(size(s.y) == [2000 4]) && all(s.h(:) > 0), 'simulation from a model given by its parameters');

  % volsimulate and volforecast refuse what they cannot do, with a sentence.
  fits = volfit(y, 'garch', 'X', (1:numel(y))' / numel(y));
  fails(@() volforecast(fits, 5), 'volsimulate: the model has 1 regressor(s) in the mean: give their future values with ''X'' (5 rows).', 'missing X');
  f = volforecast(fits, 5, 'X', ones(5, 1));
  check(all(isfinite(f.variance)), 'forecast with future regressors');
  fails(@() volsimulate(given, 10, 1, 'Start', 'last'), 'volsimulate: a model given by its parameters has no last state: use ''Start'', ''unconditional''.', 'given model, last state');
  fails(@() volforecast(fit, 5, 'Origin', 0), 'volforecast: Origin must be an observation of the fit, from 1 to 1974.', 'origin');
  fails(@() volsimulate(fit, 0), 'volsimulate: T must be a positive whole number.', 'T');
  % Models given by their parameters are checked on their paths, and a
  % fit's edited fields are not trusted.
  edited = fit;
  edited.model = 'gjr';
  shifted = fit;
  shifted.nobs = 100;
  unknown = fit;
  unknown.setup(1) = 99;
  explosive = fit;
  explosive.params(3:4) = [0.2 0.9];  % alpha and beta edited: the persistence field no longer says
  disagree = ['the fit''s fields disagree with one another (its model, engine setup, observations, parameters ', ...
              'and variances): give the result of volfit unchanged, or a model by its name and params.'];
  refusals = {
    @() volsimulate(struct('model', 'garch', 'params', [0 0.1 -0.2 0.8]), 10, 2), ...
      'volsimulate: the model''s variance turns negative or undefined on the paths: its parameters lie outside the model''s space.';
    @() volsimulate(struct('model', 'garch', 'params', [0 0.1 0.5 0.8]), 10, 2), ...
      'volsimulate: the model''s persistence is 1.3, 1 or more: its variances grow without bound (''Stationary'', false simulates it all the same).';
    @() volsimulate(struct('model', 'garch', 'params', [0 0.1 0.5 0.8]), 10, 2, 'Stationary', false), ...
      'volsimulate: the variances overflow on the paths: the model''s persistence is 1.3.';
    @() volsimulate(fit, 10, 2, 'Shocks', NaN(10, 2)), ...
      'volsimulate: Shocks given must be a (Burn + T) x N = 10 x 2 matrix of finite values.';
    @() volsimulate(edited, 10, 2), ['volsimulate: ' disagree];
    @() volforecast(shifted, 5), ['volforecast: ' disagree];
    @() volforecast(rmfield(fit, 'h'), 5), ['volforecast: ' disagree];
    @() volsimulate(unknown, 5), ['volsimulate: ' disagree];
    @() volsimulate(explosive, 5), ['volsimulate: ' disagree];
    @() volforecast(explosive, 5), ['volforecast: ' disagree];
    @() volsimulate(struct('model', 'garch', 'dist', 't', 'params', [0 0.01 0.1 0.85 1.5]), 10), ...
      'volsimulate: the likelihood is not defined at the model''s parameters (outside the model''s space).';
    @() volsimulate(struct('model', 'garch', 'params', [0 0.01 0.1]), 10), ...
      'volsimulate: params must hold 4 finite values, in the order mu, omega, alpha1, beta1.';
    @() volsimulate(fit, 1e5, 1e4), ...
      'volsimulate: T x N = 100000 x 10000 are more values than a call simulates (2^28): fewer paths or shorter ones.';
    @() volforecast(fit, 1e9), ['volforecast: H x Paths = 1000000000 x 10000 are more values than a forecast ', ...
                                'simulates (2^28): a shorter horizon or fewer paths.']};
  for i = 1:size(refusals, 1)
    fails(refusals{i, 1}, refusals{i, 2}, sprintf('volsimulate refusal %d', i));
  end
  % An ARMA mean's fit (its first AR days' h and z NaN) is forecast and
  % simulated: the mean ahead mu + ar1 y(t) + ma1 e(t), then mu + ar1 m(t+1),
  % the variance omega + alpha1 e(T)^2 + beta1 h(T).
  arma = volfit(y, 'garch', 'Mean', 'arma');
  p = arma.params;
  e = arma.z(end) * sqrt(arma.h(end));
  m1 = p(1) + p(2) * y(end) + p(3) * e;
  f = volforecast(arma, 2);
  s = volsimulate(arma, 5, 3, 'Seed', 1);
  check(abs(f.mean(1) - m1) < 1e-12 && abs(f.mean(2) - (p(1) + p(2) * m1)) < 1e-12 && ...
        abs(f.variance(1) / (p(4) + p(5) * e ^ 2 + p(6) * arma.h(end)) - 1) < 1e-12 && all(isfinite(s.y(:))), ...
        'an ARMA mean''s fit forecast and simulated');
end
if runs('precision')
  % From inside the sample: horizon 1 is the fit's own variance there.
  fit = volfit(y, 'egarch', 'Dist', 'ged');
  f = volforecast(fit, 3, 'Origin', 1000);
  check(abs(f.variance(1) / fit.h(1001) - 1) < 1e-12, 'origin inside the sample');

  % GARCH(1,1)-t at horizon 2 by quadrature: h2 = omega + alpha h1 z1^2
  % + beta h1, and P(y2 < x) = E F((x - mu) / sqrt(h2)) over z1.  The
  % default forecast's VaR and ES within 0.5% of it and within four of
  % their reported standard errors.
  gt = volfit(y, 'garch', 'Dist', 't');
  f = volforecast(gt, 2);
  [mu, omega, alpha, beta, nu] = deal(gt.params(1), gt.params(2), gt.params(3), gt.params(4), gt.params(5));
  h1 = f.variance(1);
  h2 = @(z) omega + alpha * h1 * z .^ 2 + beta * h1;
  dens = @(z) voldist('pdf', 't', nu, z);
  P = @(x) integral(@(z) voldist('cdf', 't', nu, (x - mu) ./ sqrt(h2(z))) .* dens(z), -Inf, Inf, 'RelTol', 1e-12, 'AbsTol', 0);
  x = fzero(@(x) P(x) - 0.01, f.VaR(2, 1), optimset('TolX', 1e-13));
  % E[y; y < x] = E[mu F(c) + sqrt(h2) G(c)], G(c) = E[z; z < c] = F(c) ES_z(F(c)).
  G = @(c) voldist('cdf', 't', nu, c) .* voldist('es', 't', nu, voldist('cdf', 't', nu, c));
  es = integral(@(z) (mu * voldist('cdf', 't', nu, (x - mu) ./ sqrt(h2(z))) + sqrt(h2(z)) .* G((x - mu) ./ sqrt(h2(z)))) ...
                .* dens(z), -Inf, Inf, 'RelTol', 1e-12, 'AbsTol', 0) / 0.01;
  check(abs(f.VaR(2, 1) / x - 1) < 0.005 && abs(f.VaR(2, 1) - x) < 4 * f.VaR_se(2, 1) && ...
        abs(f.ES(2, 1) / es - 1) < 0.005 && abs(f.ES(2, 1) - es) < 4 * f.ES_se(2, 1), ...
        sprintf('horizon-2 VaR %.5f (s.e. %.2g) and ES %.5f (s.e. %.2g) against %.5f and %.5f by quadrature', ...
                f.VaR(2, 1), f.VaR_se(2, 1), f.ES(2, 1), f.ES_se(2, 1), x, es));

  % Each VaR beyond horizon 1 is the root of its paths' mixture: the same
  % paths by volsimulate, mean F((VaR - m) / s) = alpha at every horizon
  % and level, the cumulative return's with each path's sum so far in m.
  % Seed 42 holds a path far below the rest, whose bracket the solver once
  % bisected after converging (-9.18 for -1.36 at horizon 2).
  f = volforecast(gt, 10, 'Seed', 42);
  sim = volsimulate(gt, 10, f.paths, 'Seed', 42);
  m = sim.y - sim.e;
  s = sqrt(sim.h);
  before = [zeros(1, f.paths); cumsum(sim.y(1:end - 1, :), 1)];
  worst = 0;
  for l = 1:numel(f.levels)
    for k = 2:10
      at = @(x, shift) mean(voldist('cdf', 't', nu, (x - shift - m(k, :)) ./ s(k, :))) / f.levels(l) - 1;
      worst = max([worst, abs(at(f.VaR(k, l), 0)), abs(at(f.VaR_cumulative(k, l), before(k, :)))]);
    end
  end
  check(worst < 1e-4, sprintf('VaR beyond horizon 1 solves its mixture (largest relative miss %.2g)', worst));

  % GARCH-M's mean: mu + lambda E sqrt(h) (no MA terms here), against
  % paths of another seed, with the precision of the mean equation's
  % average (averaged returns would carry the shocks: s.e. near 0.005).
  gm = volfit(y, 'garch-m');
  f = volforecast(gm, 20);
  sim = volsimulate(gm, 20, 20000, 'Seed', 99);
  lambda = gm.params(strcmp(gm.names, 'lambda'));
  other = gm.params(1) + lambda * mean(sqrt(sim.h(20, :)));
  check(f.mean_se(20) < 2e-4 && abs(f.mean(20) - other) < 4 * hypot(f.mean_se(20), lambda * std(sqrt(sim.h(20, :))) / sqrt(20000)), ...
        sprintf('GARCH-M mean at horizon 20: %.6f (s.e. %.2g) against %.6f', f.mean(20), f.mean_se(20), other));

  % The bootstrap's intervals hold the point forecasts and say how many
  % refits they rest on.
  fit = volfit(y, 'garch', 'Dist', 't');
  f = volforecast(fit, 10, 'Bootstrap', 40, 'Progress', false);
  check(f.bootstrap + f.bootstrap_failed == 40 && f.bootstrap >= 35, 'bootstrap refits');
  check(all(f.variance_interval(:, 1) < f.variance & f.variance < f.variance_interval(:, 2)), 'bootstrap interval holds the forecast');
  check(all(all(f.VaR_interval(:, 1, :) < f.VaR_interval(:, 2, :))), 'VaR intervals ordered');
  check(isequal(size(f.bootstrap_params), [40, numel(fit.params)]) && isequal(size(f.bootstrap_VaR), [10, 2, 40]) && ...
        all(f.predictive_interval(:, 1) < f.mean & f.mean < f.predictive_interval(:, 2)), 'bootstrap replicates');
  % The refits share their shocks: the replicates' spread measures the
  % parameters, and 2,000 paths a refit give the spread 10,000 give: the
  % median ratio over horizons 2 to 10 near 1 (each refit on its own
  % shocks, the simulation's noise would make it 1.5 or more).
  g = volforecast(fit, 10, 'Bootstrap', 40, 'Paths', 2000, 'Progress', false);
  spread = @(x) std(squeeze(x.bootstrap_VaR(2:end, 1, :)), 0, 2);
  ratio = spread(g) ./ spread(f);
  check(median(ratio) > 0.8 && median(ratio) < 1.25, sprintf('bootstrap spread by paths: ratios %s', mat2str(ratio', 3)));
end

if runs('volbacktest')
  % Backtests.  The Basel committee's table for 250 days at 99%: zones and
  % cumulative probabilities by number of exceptions.
  table = [0 8.11 0; 1 28.58 0; 2 54.32 0; 3 75.81 0; 4 89.22 0; 5 95.88 0.4; 6 98.63 0.5; 7 99.60 0.65; 8 99.89 0.75; ...
           9 99.97 0.85; 10 99.99 1; 14 100 1];
  for i = 1:size(table, 1)
    x = table(i, 1);
    hits = [ones(x, 1); zeros(250 - x, 1)];
    bt = volbacktest(-hits, -0.5 * ones(250, 1), 0.01);
    zone = 'green';
    if x >= 10
      zone = 'red';
    elseif x >= 5
      zone = 'yellow';
    end
    check(strcmp(bt.traffic.zone, zone) && abs(100 * bt.traffic.probability - table(i, 2)) < 0.006 && ...
          bt.traffic.plus == table(i, 3) && bt.traffic.multiplier == 3 + table(i, 3), ...
          sprintf('traffic light at %d: %s %.4f, plus %g', x, bt.traffic.zone, bt.traffic.probability, bt.traffic.plus));
  end
  % Kupiec as the G statistic 2 sum O log(O / E); no violation, half the
  % days (more is refused: below), and 253 in 4,523 days at 5% (where a
  % product of the probabilities underflows to 0).
  for c = [0 250 0.01; 125 250 0.01; 253 4523 0.05; 13 1000 0.01]'
    [x, n, p] = deal(c(1), c(2), c(3));
    hits = [ones(x, 1); zeros(n - x, 1)];
    bt = volbacktest(-hits, -0.5 * ones(n, 1), p);
    O = [x, n - x];
    E = [n * p, n * (1 - p)];
    G = 2 * sum(O(O > 0) .* log(O(O > 0) ./ E(O > 0)));
    check(abs(bt.pof.statistic - G) < 1e-9 * max(1, G) && bt.pof.pvalue >= 0 && bt.pof.pvalue <= 1, ...
          sprintf('Kupiec %d of %d: %g against %g', x, n, bt.pof.statistic, G));
  end
  % The multinomial test of two levels: 12 days below both VaRs, 38 below
  % the 5% one only, in 1,000: the G statistic of the counts against
  % 10, 40 and 950 expected, chi-square with 2 degrees of freedom; one
  % level has none.
  yy = [-3 * ones(12, 1); -1.5 * ones(38, 1); zeros(950, 1)];
  mt = volbacktest(yy, repmat([-2 -1], 1000, 1), [0.01 0.05], 'MonteCarlo', 199);
  O = [950 38 12];
  E = [950 40 10];
  G = 2 * sum(O .* log(O ./ E));
  check(abs(mt(1).multinomial.statistic - G) < 1e-12 && isequal(mt(1).multinomial, mt(2).multinomial) && ...
        abs(mt(1).multinomial.pvalue_asymptotic - exp(-G / 2)) < 1e-12 && mt(1).multinomial.pvalue > 0.05 && ...
        isnan(volbacktest(yy, -2 * ones(1000, 1), 0.01).multinomial.statistic), ...
        sprintf('multinomial test: %.10g against %.10g', mt(1).multinomial.statistic, G));
  % The dynamic quantile test against its regression written out: the hits
  % less alpha on a constant, two lags, the VaR and a regressor, the fitted
  % sum of squares over alpha (1 - alpha), chi-square with 5 degrees of
  % freedom; with no violation the constant explains the hits, and a
  % constant VaR counts once (one degree of freedom).
  yq = y(1:600);
  V = -0.6 - 0.4 * abs(sin((1:600)' / 7));
  x = cos((1:600)' / 5);
  h = (yq < V) - 0.05;
  rows = (3:600)';
  A = [ones(numel(rows), 1), h(rows - 1), h(rows - 2), V(rows), x(rows)];
  fitted = A * (A \ h(rows));
  want = (fitted' * fitted) / (0.05 * 0.95);
  bt = volbacktest(yq, V, 0.05, 'Lags', 2, 'Regressors', x, 'MonteCarlo', 0);
  check(abs(bt.dq.statistic - want) < 1e-9 * want && abs(bt.dq.pvalue - gammainc(want / 2, 2.5, 'upper')) < 1e-12, ...
        sprintf('dynamic quantile test: %.10g against %.10g', bt.dq.statistic, want));
  bt = volbacktest(ones(300, 1), -0.5 * ones(300, 1), 0.01, 'MonteCarlo', 99);
  want = 296 * 0.01 / 0.99;
  check(abs(bt.dq.statistic - want) < 1e-9 && abs(bt.dq.pvalue_asymptotic - gammainc(want / 2, 0.5, 'upper')) < 1e-12 && ...
        bt.dq.pvalue > 0 && bt.dq.pvalue <= 1 && bt.dq.replicates == 99, 'dynamic quantile test with no violation');
  fails(@() volbacktest(yq, V, 0.05, 'Lags', -1), 'volbacktest: Lags must be a whole number from 0 to 50.', 'dq lags');
  % The losses are consistent: on normal returns the quantile loss is
  % least at the true quantile, the joint VaR-ES loss at the true pair,
  % QLIKE and the squared error at the true variance (each against
  % forecasts 0.2 off either way, on the same returns).
  n = 50000;
  sim = volsimulate(struct('model', 'garch', 'params', [0 1 0 0]), n, 1, 'Start', 'unconditional', 'Burn', 0, 'Seed', 9);
  q = voldist('quantile', 'normal', [], 0.025);
  es = voldist('es', 'normal', [], 0.025);
  L = zeros(3, 3, 4);
  for i = 1:3
    for j = 1:3
      d = 0.2 * ([i j] - 2);
      b = volbacktest(sim.z, (q + d(1)) * ones(n, 1), 0.025, 'ES', min(es + d(2), q + d(1)) * ones(n, 1), ...
                      'Volatility', (1 + d(2)) * ones(n, 1), 'MonteCarlo', 0);
      L(i, j, :) = [b.loss.quantile, b.loss.fz0, b.loss.qlike, b.loss.mse];
    end
  end
  % The Mincer-Zarnowitz regression on a GARCH's own variances keeps
  % a = 0, b = 1; on variances 1.3 times too large it rejects them; its
  % estimates and Wald statistic written out (least squares of y^2 / h on
  % 1 / h and 1, the ratio's variance about 1), with p-values from the
  % forecast law's squared draws and from the ratios resampled.
  g = volsimulate(struct('model', 'garch', 'params', [0 0.05 0.1 0.85]), 4000, 1, 'Seed', 5);
  qv = -sqrt(2) * erfcinv(0.02) * sqrt(g.h);
  right = volbacktest(g.y, qv, 0.01, 'Volatility', sqrt(g.h), 'MonteCarlo', 199);
  wrong = volbacktest(g.y, qv, 0.01, 'Volatility', sqrt(1.3 * g.h), 'MonteCarlo', 199);
  lawful = volbacktest(g.y, qv, 0.01, 'Volatility', sqrt(g.h), 'Distribution', {'normal', []}, 'MonteCarlo', 199);
  X = [1 ./ g.h, ones(4000, 1)];
  ab = X \ (g.y .^ 2 ./ g.h);
  w = (ab - [0; 1])' * (X' * X) * (ab - [0; 1]) / mean((g.y .^ 2 ./ g.h - 1) .^ 2);
  check(right.mz.pvalue > 0.05 && abs(right.mz.b - 1) < 3 * right.mz.se(2) && wrong.mz.pvalue < 0.01 && ...
        max(abs([right.mz.a, right.mz.b] - ab')) < 1e-12 && abs(right.mz.wald - w) < 1e-9 * w && ...
        abs(right.mz.pvalue_asymptotic - exp(-w / 2)) < 1e-12 && lawful.mz.pvalue > 0.05 && lawful.mz.pvalue ~= right.mz.pvalue, ...
        sprintf('Mincer-Zarnowitz: p %.3g right (%.3g by the law), %.3g wrong', right.mz.pvalue, lawful.mz.pvalue, wrong.mz.pvalue));
  % The expected shortfall tests Z1 and Z2 with p-values from the forecast
  % laws: t(5) returns with their own t forecasts keep them; the same
  % returns against normal forecasts, whose ES is too shallow, fail Z1.
  g = volsimulate(struct('model', 'garch', 'dist', 't', 'params', [0 0.05 0.1 0.85 5]), 1000, 1, 'Seed', 5);
  gs = sqrt(g.h);
  law = @(d, s) {voldist('quantile', d, s, 0.025) * gs, 'ES', voldist('es', d, s, 0.025) * gs, 'Volatility', gs, ...
                 'Distribution', {d, s}};
  given = law('t', 5);
  right = volbacktest(g.y, given{1}, 0.025, given{2:end});
  normal_law = law('normal', []);
  wrong = volbacktest(g.y, normal_law{1}, 0.025, normal_law{2:end});
  check(right.z1.pvalue > 0.1 && right.z2.pvalue > 0.1 && wrong.z1.pvalue < 0.05 && wrong.z1.statistic > 0 && ...
        isnan(volbacktest(g.y, given{1}, 0.025).z2.statistic), ...
        sprintf('Acerbi-Szekely: p %.3g, %.3g right; Z1 p %.3g wrong', right.z1.pvalue, right.z2.pvalue, wrong.z1.pvalue));
  % Z3 and Du and Escanciano's tests written out from their definitions on
  % a small sample: day t's law m(t) + sd(t) z, z t(5); Z3 from the
  % probability integral transforms put through every day's quantile
  % function, the tail mean's expectation from the order statistics' beta
  % densities; the cumulative violations and their autocorrelations by
  % loops.  McNeil and Frey's statistic is the same with or without the
  % laws.
  n = 120;
  pz = 0.05;
  yz = g.y(1:n);
  sz = gs(1:n);
  nu = 5;
  mz = 0.02 * (1:n)' / n;
  vz = mz + sz * voldist('quantile', 't', nu, pz);
  ez = mz + sz * voldist('es', 't', nu, pz);
  bz = volbacktest(yz, vz, pz, 'ES', ez, 'Volatility', sz, 'Distribution', {'t', nu}, 'MonteCarlo', 99, 'Lags', 3);
  u = voldist('cdf', 't', nu, (yz - mz) ./ sz);
  N = floor(n * pz);
  order = 0;
  for i = 1:N
    density = @(x) exp(gammaln(n + 1) - gammaln(i) - gammaln(n - i + 1) + (i - 1) * log(x) + (n - i) * log1p(-x));
    order = order + integral(@(x) density(x) .* voldist('quantile', 't', nu, min(max(x, 1e-300), 1 - 1e-16)), 0, 1, 'AbsTol', 1e-13, 'RelTol', 1e-12) / N;
  end
  ratio = zeros(n, 1);
  for t = 1:n
    x = sort(mz(t) + sz(t) * voldist('quantile', 't', nu, u));
    ratio(t) = mean(x(1:N)) / (mz(t) + sz(t) * order);
  end
  H = (pz - u) .* (u < pz) / pz;
  c = H - pz / 2;
  cond = 0;
  for j = 1:3
    cond = cond + (sum(c(j + 1:n) .* c(1:n - j)) / (n - j) / mean(c .^ 2)) ^ 2;
  end
  plain = volbacktest(yz, vz, pz, 'ES', ez, 'Volatility', sz, 'MonteCarlo', 99);
  viol = yz < vz;
  % The losses from their definitions: the tick loss, FZ0, QLIKE and the
  % squared error of the variances against the squared returns.
  hz = sz .^ 2;
  sq = yz .^ 2;
  want = [mean((pz - viol) .* (yz - vz)), mean(-viol .* (vz - yz) ./ (pz * ez) + vz ./ ez + log(-ez) - 1), ...
          mean(sq ./ hz - log(sq ./ hz) - 1), mean((sq - hz) .^ 2)];
  got = [bz.loss.quantile, bz.loss.fz0, bz.loss.qlike, bz.loss.mse];
  check(max(abs(got - want) ./ abs(want)) < 1e-12, sprintf('losses %s against %s', mat2str(got, 6), mat2str(want, 6)));
  check(abs(bz.z1.statistic - (sum(yz(viol) ./ ez(viol)) / sum(viol) - 1)) < 1e-12 && ...
        abs(bz.z2.statistic - (sum(yz(viol) ./ ez(viol)) / (n * pz) - 1)) < 1e-12, ...
        sprintf('Z1 %.6g, Z2 %.6g written out', bz.z1.statistic, bz.z2.statistic));
  check(abs(bz.z3.statistic - (mean(ratio) - 1)) < 1e-9 && ...
        abs(bz.de.statistic - (mean(H) - pz / 2) / sqrt(pz * (1 / 3 - pz / 4) / n)) < 1e-12 && ...
        abs(bz.de_cond.statistic - n * cond) < 1e-10 && abs(bz.es.statistic - plain.es.statistic) < 1e-12 && ...
        bz.z3.replicates == 99 && isnan(plain.z3.statistic), ...
        sprintf('Z3 %.6g against %.6g; de %.6g, de_cond %.6g', bz.z3.statistic, mean(ratio) - 1, bz.de.statistic, bz.de_cond.statistic));
  % A law per day: one row repeated is the one law; two laws (nu 5, then
  % 8) give the cumulative violations of each day's own transform, and no
  % Z3 (which ranks every day through every day's law).
  same = volbacktest(yz, vz, pz, 'ES', ez, 'Volatility', sz, 'Distribution', {'t', nu * ones(n, 1)}, 'MonteCarlo', 99, ...
                     'Lags', 3);
  nus = [5 * ones(n / 2, 1); 8 * ones(n / 2, 1)];
  v2 = mz + sz .* [voldist('quantile', 't', 5, pz) * ones(n / 2, 1); voldist('quantile', 't', 8, pz) * ones(n / 2, 1)];
  two = volbacktest(yz, v2, pz, 'Volatility', sz, 'Distribution', {'t', nus}, 'MonteCarlo', 99);
  u2 = [voldist('cdf', 't', 5, (yz(1:n / 2) - mz(1:n / 2)) ./ sz(1:n / 2)); ...
        voldist('cdf', 't', 8, (yz(n / 2 + 1:n) - mz(n / 2 + 1:n)) ./ sz(n / 2 + 1:n))];
  H2 = (pz - u2) .* (u2 < pz) / pz;
  check(isequal(same.z3, bz.z3) && isequal(same.de_cond, bz.de_cond) && ...
        abs(two.de.statistic - (mean(H2) - pz / 2) / sqrt(pz * (1 / 3 - pz / 4) / n)) < 1e-12 && ...
        two.de.replicates == 99 && isnan(two.z3.statistic) && strcmp(two.z3.note, 'needs one law for every day'), ...
        sprintf('a law per day: de %.6g', two.de.statistic));
  % The laws' quantiles given (as VOLROLL has them) are the ones computed:
  % the same tests to the bit; a wrong shape of them refused.
  q2 = [voldist('quantile', 't', 5, pz) * ones(n / 2, 1); voldist('quantile', 't', 8, pz) * ones(n / 2, 1)];
  given = volbacktest(yz, v2, pz, 'Volatility', sz, 'Distribution', {'t', nus, q2}, 'MonteCarlo', 99);
  check(isequaln(given, two), 'the laws'' quantiles given: the same backtest');
  fails(@() volbacktest(yz, v2, pz, 'Volatility', sz, 'Distribution', {'t', nus, [q2, q2]}), ...
        'volbacktest: Distribution''s quantiles q must have a column per level (1).', 'quantiles per level');
  fails(@() volbacktest(yz, vz, pz, 'Volatility', sz, 'Distribution', {'t', [5; 6]}), ...
        'volbacktest: Distribution ''t'' takes 1 shape parameter(s), a row for every day or a row per day (120).', 'law per day');
  fails(@() volbacktest(yz, vz, pz, 'Distribution', {'t', nu}), ...
        'volbacktest: Distribution needs Volatility, each day''s standard deviation, to place its law.', 'law without volatility');
  fails(@() volbacktest(yz, vz, pz, 'Volatility', sz, 'Distribution', {'t', [5 0.2]}), ...
        'volbacktest: Distribution ''t'' takes 1 shape parameter(s), a row for every day or a row per day (120).', 'law''s shape');
  least = @(v) find(v == min(v(:)));
  check(least(L(:, 2, 1)) == 2 && least(L(:, :, 2)) == 5 && least(L(2, :, 3)) == 2 && least(L(2, :, 4)) == 2, ...
        'the losses are least at the true forecasts');
  fails(@() volbacktest(yq, V, 0.05, 'Regressors', x(1:10)), 'volbacktest: Regressors must be a real matrix of finite values with 600 rows.', 'dq regressors');
  bt = volbacktest(-[ones(253, 1); zeros(4270, 1)], -0.5 * ones(4523, 1), 0.05);
  check(bt.pof.pvalue > 0.05 && bt.pof.pvalue < 0.1, sprintf('253 in 4,523 at 5%%: p = %g (not 1)', bt.pof.pvalue));
  % Christoffersen: the likelihood ratio as a product of transition
  % probabilities on a short sequence (no underflow there).
  hits = logical([0 0 1 1 0 0 0 1 0 0 1 1 1 0 0 0 0 1 0 0]');
  bt = volbacktest(-double(hits), -0.5 * ones(20, 1), 0.1);
  tr = [hits(1:end - 1), hits(2:end)];
  n = [sum(~tr(:, 1) & ~tr(:, 2)), sum(~tr(:, 1) & tr(:, 2)), sum(tr(:, 1) & ~tr(:, 2)), sum(tr(:, 1) & tr(:, 2))];
  p01 = n(2) / (n(1) + n(2));
  p11 = n(4) / (n(3) + n(4));
  p1 = (n(2) + n(4)) / sum(n);
  markov = prod([1 - p01, p01, 1 - p11, p11] .^ n);
  single = (1 - p1) ^ (n(1) + n(3)) * p1 ^ (n(2) + n(4));
  check(abs(bt.ind.statistic - 2 * log(markov / single)) < 1e-10, 'Christoffersen independence');
  check(abs(bt.cc.statistic - bt.pof.statistic - bt.ind.statistic) < 1e-12, 'conditional coverage');
  % Time until first failure: the first at day 3 of a 1% model.
  v = 3;
  check(abs(bt.tuff.statistic - 2 * log((1 / v) * (1 - 1 / v) ^ (v - 1) / (0.1 * 0.9 ^ (v - 1)))) < 1e-10, 'TUFF');
  bt = volbacktest(zeros(100, 1), -ones(100, 1), 0.01);
  check(bt.violations == 0 && bt.pof.pvalue > 0 && isnan(bt.tuff.statistic) && bt.ind.statistic == 0 && isnan(bt.duration.statistic), ...
        'no violation: each test''s convention');
  % Durations: violations every 20 days are no exponential waiting times;
  % Bernoulli violations are.
  even = zeros(2000, 1);
  even(20:20:end) = 1;
  bt = volbacktest(-even, -0.5 * ones(2000, 1), 0.05);
  check(bt.duration.pvalue_asymptotic < 1e-6 && bt.duration.pvalue == 1 / 1000 && bt.duration.shape > 2, ...
        'durations of a clock: no replicate of 999 as extreme');
  % Monte Carlo p-values: a seed gives the same ones; with none asked for,
  % the chi-square ones; 199 replicates give multiples of 1/200 (the
  % duration test's, of one over its replicates with two violations, + 1).
  hits = zeros(250, 1);
  hits([30 31 120 200]) = 1;
  a = volbacktest(-hits, -0.5 * ones(250, 1), 0.01, 'MonteCarlo', 199, 'Seed', 4);
  b = volbacktest(-hits, -0.5 * ones(250, 1), 0.01, 'MonteCarlo', 199, 'Seed', 4);
  c = volbacktest(-hits, -0.5 * ones(250, 1), 0.01, 'MonteCarlo', 0);
  tests = {'pof', 'ind', 'cc', 'tuff', 'duration'};
  grain = @(t) 1 + a.(t).replicates;
  same = all(cellfun(@(t) a.(t).pvalue == b.(t).pvalue && a.(t).pvalue_asymptotic == c.(t).pvalue && ...
                          abs(a.(t).pvalue * grain(t) - round(a.(t).pvalue * grain(t))) < 1e-9, tests)) && ...
         a.pof.replicates == 199 && a.duration.replicates < 199;
  check(same && a.ind.pvalue < 0.05 && a.ind.pvalue_asymptotic > a.ind.pvalue, ...
        sprintf('Monte Carlo p-values: ind %.3f (chi-square %.3f)', a.ind.pvalue, a.ind.pvalue_asymptotic));
  % TUFF's Monte Carlo p-value against its exact one: the first violation
  % V is geometric (0.01), the replicates those with V <= 250, a tie
  % (V = 30) counted half, as the random tie-breaker counts it.
  v = 1:250;
  lr = 2 * (log(1 ./ v) + (v - 1) .* log(1 - 1 ./ v) - log(0.01) - (v - 1) * log(0.99));
  lr(1) = 2 * (0 - log(0.01));
  mass = 0.01 * 0.99 .^ (v - 1);
  exact = (sum(mass(lr > lr(30) + 1e-9)) + 0.5 * sum(mass(abs(lr - lr(30)) <= 1e-9))) / sum(mass);
  d = volbacktest(-hits, -0.5 * ones(250, 1), 0.01, 'MonteCarlo', 9999, 'Seed', 4);
  check(abs(d.tuff.pvalue - exact) < 4 * sqrt(exact * (1 - exact) / d.tuff.replicates), ...
        sprintf('TUFF''s Monte Carlo p-value %.4f against its exact %.4f', d.tuff.pvalue, exact));
  sim = volsimulate(struct('model', 'garch', 'mean', 'zero', 'params', 1, 'P', 0, 'Q', 0), 5000, 1, 'Seed', 9);
  bt = volbacktest(sim.y, -1.6448536269514722 * ones(5000, 1), 0.05);
  check(bt.duration.pvalue > 0.05 && bt.pof.pvalue > 0.05 && bt.ind.pvalue > 0.05, ...
        sprintf('independent violations pass: %g %g %g', bt.duration.pvalue, bt.pof.pvalue, bt.ind.pvalue));

  % The duration test's likelihood ratio against the Weibull likelihood
  % maximised over both parameters (the profile in the shape is the test's
  % own route), on violations at random days.
  days = false(600, 1);
  days([7 19 22 60 75 81 140 150 152 230 301 305 330 410 470 471 520 590]) = true;
  bt = volbacktest(-double(days), -0.5 * ones(600, 1), 0.03);
  at = find(days);
  d = [at(1); diff(at); 600 - at(end)];
  cens = [true; false(numel(at) - 1, 1); true];
  ll = @(a, b) sum(log(b) + b * log(a) + (b - 1) * log(d(~cens)) - (a * d(~cens)) .^ b) - sum((a * d(cens)) .^ b);
  best = fminsearch(@(v) -ll(exp(v(1)), exp(v(2))), [log(0.03), 0], optimset('TolX', 1e-12, 'TolFun', 1e-12, 'MaxFunEvals', 4000));
  expo = fminsearch(@(v) -ll(exp(v), 1), log(0.03), optimset('TolX', 1e-12, 'TolFun', 1e-12));
  check(abs(bt.duration.statistic - 2 * (ll(exp(best(1)), exp(best(2))) - ll(exp(expo), 1))) < 1e-6, ...
        sprintf('duration LR %g', bt.duration.statistic));
  % McNeil and Frey: exceedances y - ES of 0.5, -0.5 and -1.5 (mean -0.5, sd 1):
  % t = -0.5 sqrt(3) and, with 2 degrees of freedom, P(T < t) = 1/2 + t / (2 sqrt(2 + t^2)).
  bt = volbacktest([-2; -3; -4; 1; 1; 1; 1], -ones(7, 1), 0.05, 'ES', -2.5 * ones(7, 1), 'MonteCarlo', 99999);
  t = -0.5 * sqrt(3);
  check(abs(bt.es.statistic - t) < 1e-12 && abs(bt.es.pvalue_asymptotic - (0.5 + t / (2 * sqrt(2 + t ^ 2)))) < 1e-12, ...
        'McNeil-Frey');
  % Its bootstrap p-value against the exact bootstrap law: the 27 equally
  % likely resamples of the centred exceedances 1, 0, -1.
  [i, j, k] = ndgrid(1:3);
  c = [1 0 -1];
  draws = [c(i(:)); c(j(:)); c(k(:))];
  tb = mean(draws) ./ (std(draws) / sqrt(3));
  tb(isnan(tb)) = 0;
  exact = mean(tb <= t);
  check(abs(bt.es.pvalue - exact) < 4 * sqrt(exact * (1 - exact) / bt.es.replicates), ...
        sprintf('the ES test''s bootstrap p-value %.4f against its exact law''s %.4f', bt.es.pvalue, exact));
  % Conventions: VaR the return quantile (a loss negative) unless 'Loss',
  % alpha the tail probability, ES at or below VaR.
  r = -0.5 * ones(250, 1);
  hits = [ones(3, 1); zeros(247, 1)];
  refusals = {
    {-hits, -r, 0.01}, ['volbacktest: the VaR at 0.01 lies above 250 of the 250 returns: VaR is taken as the return ', ...
                        'quantile (a loss a negative number); give ''Loss'', true for VaR as positive losses.'];
    {-hits, r, 0.99}, 'volbacktest: alpha is the tail probability, below 0.5 (0.01 for a 99% VaR), not 0.99.';
    {-hits, r, 0.01, 'ES', r + 0.1}, ['volbacktest: ES must lie at or below VaR (the mean of the returns beyond it); ', ...
                                      'at 0.01 it is above on row 1 (ES -0.4, VaR -0.5).'];
    {-hits, r, 0.01, 'Loss', 'yes'}, 'volbacktest: Loss must be true or false.'};
  for i = 1:size(refusals, 1)
    fails(@() volbacktest(refusals{i, 1}{:}), refusals{i, 2}, sprintf('volbacktest refusal %d', i));
  end
  exact = volbacktest(-[ones(10, 1); zeros(990, 1)], -0.5 * ones(1000, 1), 0.01);
  check(exact.pof.statistic == 0 && 1 / exact.pof.statistic > 0, 'Kupiec at the expected count: 0, not -0');
  a = volbacktest(-hits, r, 0.01, 'ES', r - 0.2);
  b = volbacktest(-hits, -r, 0.01, 'ES', -r + 0.2, 'Loss', true);
  check(isequaln(a, b) && a.violations == 3, 'VaR and ES as positive losses');
end

if runs('volcompare')
  % Three models' losses on 1,000 days with a common shock: two of the
  % same mean, one 0.3 higher.  Diebold-Mariano tells the worse one
  % apart and not the two others (its statistic against the ratio written
  % out with the Bartlett long-run variance, with 'Lags'); the confidence
  % set keeps the two and drops the worse, whose MCS p-value is below 0.1.
  s = volsimulate(struct('model', 'garch', 'params', [0 1 0 0]), 1000, 4, 'Start', 'unconditional', 'Burn', 0, 'Seed', 4);
  Z = s.z;
  L = [1 + Z(:, 4) + 0.5 * Z(:, 1), 1 + Z(:, 4) + 0.5 * Z(:, 2), 1.3 + Z(:, 4) + 0.5 * Z(:, 3)];
  c = volcompare(L, 'Names', {'a', 'b', 'worse'}, 'Lags', 3);
  d = L(:, 3) - L(:, 1);
  u = d - mean(d);
  g = arrayfun(@(k) (u(k + 1:end)' * u(1:end - k)) / 1000, 0:3);
  want = mean(d) / sqrt((g(1) + 2 * sum((1 - (1:3) / 4) .* g(2:4))) / 1000);
  check(abs(c.dm.statistic(3, 1) - want) < 1e-12 * abs(want) && c.dm.statistic(1, 3) == -c.dm.statistic(3, 1), ...
        sprintf('Diebold-Mariano: %.12g against %.12g', c.dm.statistic(3, 1), want));
  check(c.dm.pvalue(3, 1) < 1e-6 && c.dm.pvalue(1, 2) > 0.1, 'Diebold-Mariano tells the worse model apart');
  check(isequal(c.mcs.included, [true true false]) && c.mcs.pvalue(3) < 0.1 && max(c.mcs.pvalue) == 1 && ...
        c.mcs.order(1) == 3, sprintf('model confidence set %s, p-values %s', mat2str(c.mcs.included), mat2str(c.mcs.pvalue, 3)));
  again = volcompare(L, 'Names', {'a', 'b', 'worse'}, 'Lags', 3);
  check(isequal(again, c), 'the same seed, the same set');
  % The self-normalised statistic (the default) written out, and its
  % p-value at the published 10%, 5% and 1% critical values of W(1)^2 over
  % the integrated squared Brownian bridge (28.31, 45.4, 99.76): loss
  % differences of a fixed centred shape plus the mean that puts the
  % statistic there.
  self = volcompare(L, 'Names', {'a', 'b', 'worse'});
  S = cumsum(u);
  check(abs(self.dm.statistic(3, 1) - sqrt(1000) * mean(d) / sqrt(sum(S .^ 2) / 1000 ^ 2)) < 1e-12 * abs(self.dm.statistic(3, 1)) && ...
        strcmp(self.dm.method, 'self-normalised') && isequal(self.mcs.included, [true true false]), ...
        sprintf('self-normalised Diebold-Mariano %.6g', self.dm.statistic(3, 1)));
  V = sum(S .^ 2) / 1000 ^ 2;
  at = arrayfun(@(x) volcompare([u + sqrt(x * V / 1000), zeros(1000, 1)], 'Replicates', 99).dm.pvalue(1, 2), [28.31 45.4 99.76]);
  check(max(abs(at - [0.1 0.05 0.01])) < 5e-4, sprintf('self-normalised p-values %s at the tabulated critical values', mat2str(at, 4)));
  printed = evalc('volsummary(c)');
  check(~isempty(strfind(printed, 'Model confidence set at 90%')) && ~isempty(strfind(printed, 'worse')), 'volcompare summary');
  refusals = {
    {ones(100, 1)}, 'volcompare: L must hold finite losses, a column per model (at least two) and at least 10 days.';
    {L, 'Alpha', 2}, 'volcompare: Alpha must lie between 0 and 1.';
    {L, 'Replicates', 10}, 'volcompare: Replicates must be a whole number from 99 to 10^5.';
    {L, 'Blok', 3}, 'volcompare: unknown option ''Blok''.';
  };
  for i = 1:size(refusals, 1)
    fails(@() volcompare(refusals{i, 1}{:}), refusals{i, 2}, sprintf('volcompare refusal %d', i));
  end
end

if runs('volroll')
  % Several models on the same windows: a run of each with its label, and
  % volcompare of the runs takes the losses their backtests average.
  two = volroll(y(1:700), {'garch', {'garch', 'Dist', 't'}}, 'Window', 600, 'RefitEvery', 50, 'Progress', false);
  c = volcompare(two, 'Replicates', 199);
  one = volroll(y(1:700), 'garch', 'Window', 600, 'RefitEvery', 50, 'Progress', false, 'Dist', 't');
  check(isequal({two.label}, {'garch', 'garch Dist t'}) && isequal(two(2).VaR, one.VaR) && ...
        isequal(c.names, {two.label}) && max(abs(c.mean - [two(1).backtest(1).loss.quantile, two(2).backtest(1).loss.quantile])) < 1e-15 && ...
        isequaln(c.backtests(2), two(2).backtest(1)) && isempty(volcompare(c.losses).backtests), ...
        'volroll on several models, compared');
  % The run's backtest draws from each day's fitted law: its t's nu as
  % refitted, window by window.
  nus = one.params(:, end);
  law = nus(floor((0:99)' / 50) + 1);
  again = volbacktest(one.y, one.VaR, one.levels, 'ES', one.ES, 'Volatility', one.volatility, 'Distribution', {'t', law});
  check(isequal(again(1).de, one.backtest(1).de) && one.backtest(1).z1.replicates > 0 && numel(unique(nus)) == 2, ...
        'volroll backtests with the fitted laws');
  % The 10-day VaR from the paths: at the first origin, within the
  % binomial bounds of the 5% quantile of 40,000 10-day sums simulated from
  % the first window's fit; the windows every 10th origin without overlap,
  % every origin with it (the same forecasts where both have them).
  g = volsimulate(struct('model', 'garch', 'dist', 't', 'params', [0.02 0.05 0.1 0.85 6]), 1300, 1, 'Seed', 11);
  ten = volroll(g.y, 'garch', 'Window', 1000, 'RefitEvery', 300, 'Dist', 't', 'Days', 10, 'Paths', 5000, 'Progress', false);
  sims = volsimulate(volfit(g.y(1:1000), 'garch', 'Dist', 't'), 10, 40000, 'Seed', 3);
  S = sort(sum(sims.y, 1));
  band = 2000 + [-1 1] * 3 * sqrt(40000 * 0.05 * 0.95);
  all_ten = volroll(g.y(1:1100), 'garch', 'Window', 1000, 'RefitEvery', 300, 'Dist', 't', 'Days', 10, 'Paths', 5000, ...
                    'Overlap', true, 'Progress', false);
  check(abs(ten.y_days(1) - sum(g.y(1001:1010))) < 1e-12 && ten.VaR_days(1, 2) > S(round(band(1))) && ...
        ten.VaR_days(1, 2) < S(round(band(2))) && sum(isfinite(ten.VaR_days(:, 1))) == 30 && ...
        sum(isfinite(all_ten.VaR_days(:, 1))) == 91 && isequal(all_ten.VaR_days(1:10:91, :), ten.VaR_days(1:10:91, :)) && ...
        ten.backtest_days(1).n == 30 && all_ten.backtest_days(1).n == 91, ...
        sprintf('10-day VaR %.4g within [%.4g, %.4g]', ten.VaR_days(1, 2), S(round(band(1))), S(round(band(2)))));
  fails(@() volroll(y(1:700), {'garch', 3}, 'Window', 600), 'volroll: each model of a cell is a name or a cell {name, option, value, ...}.', 'volroll several: a bad model');
  % A rolling run of 1,000 windows over a series with a constant stretch:
  % the windows inside it cannot be fitted (nor, mostly, those that reach
  % into it); the run lists them and goes on with the last estimates.
  z = [y(1:500); 0.02 * ones(60, 1); y(501:990)];
  r = volroll(z, 'garch', 'Window', 50, 'Progress', false);
  [inside, at] = ismember(550:560, r.failed);
  check(numel(r.index) == 1000 && all(inside), sprintf('failing windows listed: %s', mat2str(r.failed')));
  check(all(isfinite(r.variance)) && r.backtest(1).n == 1000, 'the rest forecast and backtested');
  check(all(inside) && all(~cellfun(@isempty, strfind(r.failed_message(at), 'must vary'))), 'why a window failed');
  % What every window would refuse is refused before the first, under
  % volroll's name; the reasons of failed windows are in the summary.
  codes = volcodes();
  models = sprintf('''%s'', ', codes.models{1:end - 1});
  models = sprintf('%s and ''%s''', models(1:end - 2), codes.models{end});
  refusals = {
    {'garhc', 'Window', 500}, sprintf('volroll: unknown model ''garhc'': the models are %s, or ''mvolfit'' for a multivariate model of a matrix''s series (else a matrix is rolled one series at a time).', models);
    {'garch', 'Window', 500, 'Dsit', 't'}, 'volroll: unknown option ''Dsit''.';
    {'garch', 'Window', 500, 'Dist', 't', 'Mean', 'ar'}, 'volroll: unknown mean model ''ar'': the mean models are ''constant'', ''zero'' and ''arma''.';
    {'garch', 'Window', 5}, 'volroll: a window of 5 observations is too short for this model: it needs at least 6.';
    {'garch', 'Window', 0}, 'volroll: Window must be a positive whole number.';
    {'garch', 'Window', 500, 'Levels', 0.95}, 'volroll: Levels are tail probabilities, between 0 and 0.5 (0.01 for a 99% VaR).'};
  for i = 1:size(refusals, 1)
    fails(@() volroll(y(1:600), refusals{i, 1}{:}, 'Progress', false), refusals{i, 2}, sprintf('volroll refusal %d', i));
  end
  summary = evalc('volsummary(r)');
  vary = sum(~cellfun(@isempty, strfind(r.failed_message, 'must vary')));
  check(vary > 0 && ~isempty(strfind(summary, sprintf('%d window(s): volfit: data series must vary', vary))), ...
        'volsummary gives why windows failed');
  % A moving-window forecast is the window's fit run one step on.
  r = volroll(y(1:1100), 'gjr', 'Window', 1000, 'RefitEvery', 100, 'Dist', 't', 'Progress', false);
  fit = volfit(y(1:1000), 'gjr', 'Dist', 't');
  check(abs(r.params(1, :)' - fit.params) < 1e-6 * max(1, abs(fit.params)), 'rolling fit');
  check(all(r.VaR(:, 1) < r.VaR(:, 2)) && all(r.ES(:, 1) < r.VaR(:, 1)), 'rolling VaR and ES ordered');
end

failed = check();
printf('%d failure(s)\n', failed);
exit(failed > 0);
