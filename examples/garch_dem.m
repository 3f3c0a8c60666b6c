% Maximum-likelihood estimation of a GARCH(1,1) model with a constant mean on
% the daily DEM/GBP returns, with the accuracy benchmark's set-up:
%
%   r(t) = mu + e(t),  h(t) = omega + alpha e(t-1)^2 + beta h(t-1),
%
% Gaussian likelihood over all observations, the presample squared residual
% and the presample variance both equal to mean(e.^2) at the current mu.
% linvarfilter computes the variance inside the likelihood; varderiv (and
% lagrecursion, for the mean) give the analytic score.
%
%   octave-cli garch_dem.m <module dir> <returns.csv> [plot.png]
%
% From the installed package (pkg load volatilitykernels), `garch_dem` runs
% it on the data that comes with the package.
1;

% Variance series and residuals at params = [mu omega alpha beta].  The
% series gets one presample entry whose square is the mean squared residual.
function [h, E, s2] = variance(params, r)
  e = r - params(1);
  s2 = mean(e .^ 2);
  E = [sqrt(s2); e];
  h = linvarfilter(E, params(2:4), s2, 1, 1, 1, numel(E));
end

% Negative log-likelihood and its gradient.
function [f, g] = negloglik(params, r)
  [h, E, s2] = variance(params, r);
  T = numel(r);
  e = E(2:end);
  hh = h(2:end);
  if any(! (hh > 0))
    f = 1e10;
    g = zeros(4, 1);
    return;
  end
  f = 0.5 * sum(log(2 * pi) + log(hh) + e .^ 2 ./ hh);
  if nargout < 2
    return;
  end
  alpha = params(3);
  beta = params(4);
  % d h / d(omega, alpha, beta): the presample variance does not depend on
  % them, so the back-cast rows are 0 for alpha and beta; omega's presample
  % row of 1 is taken out again as its decaying response beta^t.
  [dO, dA, dB] = varderiv(beta, 1, 1, E, h, 1, numel(E), 0);
  dO = dO - beta .^ (0:T)';
  % d h / d mu: the same recursion driven by d e(t-1)^2 / d mu, starting
  % from d mean(e.^2) / d mu for the presample entry.
  g0 = -2 * mean(e);
  dM = lagrecursion([g0; alpha * [g0; -2 * e(1:T-1)]], beta, 1, 0);
  w = 0.5 * (1 ./ hh - e .^ 2 ./ hh .^ 2);
  g = [sum(w .* dM(2:end)) - sum(e ./ hh);
       sum(w .* dO(2:end));
       sum(w .* dA(2:end));
       sum(w .* dB(2:end))];
end

% Hessian by central differences of the analytic gradient.
function H = hessian(params, r)
  H = zeros(4);
  for k = 1:4
    d = zeros(4, 1);
    d(k) = 1e-6 * max(abs(params(k)), 1e-3);
    [~, gp] = negloglik(params + d, r);
    [~, gm] = negloglik(params - d, r);
    H(:, k) = (gp - gm) / (2 * d(k));
  end
  H = (H + H') / 2;
end

args = argv();
from_shell = numel(args) >= 2 && ! isempty(regexp(args{2}, '\.csv$', 'once'));
if from_shell
  addpath(args{1});
  data = args{2};
  plot_file = '';
  if numel(args) >= 3
    plot_file = args{3};
  end
else
  data = fullfile(fileparts(mfilename('fullpath')), 'dem-gbp-returns.csv');
  plot_file = '';
end
r = dlmread(data, ',', 1, 0);
r = r(:, 1);
T = numel(r);

% Quasi-Newton from the usual starting values, then Newton steps on the
% Hessian of the analytic score.
p0 = [mean(r); 0.1 * var(r); 0.1; 0.8];
opts = optimset('GradObj', 'on', 'TolFun', 1e-14, 'TolX', 1e-14, 'MaxIter', 2000, 'MaxFunEvals', 10000);
[p, f, info, out] = fminunc(@(x) negloglik(x, r), p0, opts);
iterations = out.iterations;
for k = 1:20
  [~, g] = negloglik(p, r);
  step = hessian(p, r) \ g;
  p = p - step;
  iterations += 1;
  if max(abs(step ./ p)) < 1e-13
    break;
  end
end
f = negloglik(p, r);
[~, g] = negloglik(p, r);
se = sqrt(diag(inv(hessian(p, r))));

published = [-0.006190408379994; 0.0107613978518; 0.153134061820; 0.805973670305];
published_se = [0.00846212; 0.00285271; 0.0265228; 0.0335527];
published_ll = -1106.607881041288;
digits = @(x, y) -log10(max(abs((x - y) ./ y), 1e-17));

printf('GARCH(1,1) with constant mean, %d daily DEM/GBP returns (1984-1991)\n', T);
printf('maximum likelihood: %d iterations (fminunc %d, then Newton), gradient norm %.1e\n\n', ...
       iterations, out.iterations, norm(g));
printf('%-8s %22s %22s %8s %12s %12s\n', 'param', 'estimate', 'published', 'digits', 'std. error', 'published');
names = {'mu', 'omega', 'alpha', 'beta'};
for k = 1:4
  printf('%-8s %22.15g %22.15g %8.1f %12.6g %12.6g\n', names{k}, p(k), published(k), ...
         digits(p(k), published(k)), se(k), published_se(k));
end
printf('%-8s %22.13f %22.13f %8.1f\n', 'loglik', -f, published_ll, digits(-f, published_ll));

if ! isempty(plot_file)
  h = variance(p, r);
  warning('off', 'Octave:gnuplot-graphics');
  graphics_toolkit('gnuplot');
  fig = figure('visible', 'off');
  subplot(2, 1, 1);
  plot(r, 'color', [0.3 0.3 0.3]);
  title('DEM/GBP daily returns (percent)');
  xlim([1 T]);
  subplot(2, 1, 2);
  plot(sqrt(h(2:end)), 'color', [0.1 0.3 0.8]);
  title('GARCH(1,1) conditional volatility (percent a day)');
  xlim([1 T]);
  print(fig, plot_file, '-dpng', '-r100');
  close all;
  printf('\nplot: %s\n', plot_file);
end
% The benchmark's agreement: the log-likelihood to 10 significant digits,
% every estimate to 6.
ok = digits(-f, published_ll) >= 10 && all(digits(p, published) >= 6);
if ! ok
  printf('\nThe fit does not reproduce the published benchmark.\n');
end
if from_shell
  exit(! ok);
end
