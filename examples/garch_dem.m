function [fit, ok] = garch_dem(plotfile)
% GARCH_DEM  The GARCH(1,1) accuracy benchmark on the DEM/GBP returns, by volfit.
%
%   garch_dem
%   garch_dem(plotfile)
%   [fit, ok] = garch_dem(...)
%
%   Fits the benchmark's model of Fiorentini, Calzolari and Panattoni
%   (1996) to the 1,974 daily DEM/GBP returns of 1984 to 1991:
%
%     r(t) = mu + e(t),  h(t) = omega + alpha e(t-1)^2 + beta h(t-1),
%
%   Gaussian likelihood over all observations, with the squared residual
%   and the variance before the sample both the mean of the squared
%   residuals at the current mu (volfit's default presample).  Prints the
%   estimates and standard errors beside the published figures with the
%   digits they share, and plots the fit (volplot): on screen, or into
%   plotfile when one is given.  ok is true when the fit reproduces the
%   benchmark: the log-likelihood to 10 significant digits, every
%   estimate to 6, every standard error to 4.
%
%   See also VOLFIT, VOLSUMMARY, VOLPLOT.

here = fileparts(mfilename('fullpath'));
data = fullfile(here, 'dem-gbp-returns.csv');
if ~exist(data, 'file')
  data = fullfile(here, 'data', 'dem-gbp-returns.csv');
end
r = dlmread(data, ',', 1, 0);
fit = volfit(r(:, 1), 'garch', 'P', 1, 'Q', 1);

published = [-0.006190408379994; 0.0107613978518; 0.153134061820; 0.805973670305];
published_se = [0.00846212; 0.00285271; 0.0265228; 0.0335527];
published_ll = -1106.607881041288;
digits = @(x, y) -log10(max(abs((x - y) ./ y), 1e-17));

fprintf('GARCH(1,1) with a constant mean, %d daily DEM/GBP returns (1984-1991)\n', fit.nobs);
fprintf('%s, %d evaluations, %.1f ms\n\n', fit.message, fit.iterations, 1000 * fit.seconds);
fprintf('%-8s %22s %22s %7s %12s %12s %7s\n', 'param', 'estimate', 'published', 'digits', ...
        'std. error', 'published', 'digits');
for k = 1:4
  fprintf('%-8s %22.15g %22.15g %7.1f %12.6g %12.6g %7.1f\n', fit.names{k}, fit.params(k), ...
          published(k), digits(fit.params(k), published(k)), fit.se(k), published_se(k), ...
          digits(fit.se(k), published_se(k)));
end
fprintf('%-8s %22.13f %22.13f %7.1f\n', 'loglik', fit.loglik, published_ll, digits(fit.loglik, published_ll));
ok = fit.converged && digits(fit.loglik, published_ll) >= 10 && all(digits(fit.params, published) >= 6) && ...
     all(digits(fit.se, published_se) >= 4);
if ok
  fprintf('\nThe fit reproduces the benchmark.\n');
else
  fprintf('\nThe fit does NOT reproduce the benchmark.\n');
end

if nargin > 0
  volplot(fit, 'File', plotfile);
  close all;
  fprintf('plot: %s\n', plotfile);
else
  volplot(fit);
end
if nargout == 0
  clear fit;
end
end
