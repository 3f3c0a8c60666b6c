function volsummary(fit)
% VOLSUMMARY  Print a fitted volatility model as a table.
%
%   volsummary(fit)
%
%   Prints the model, the sample, the log-likelihood with AIC and BIC, how
%   the fit ended (converged or not, the Newton decrement, evaluations and
%   time), the persistence with the half-life of a shock and, where the
%   model has it, the unconditional volatility, and one row per parameter: estimate, standard error from the
%   Hessian with its t value and two-sided p-value, and the robust
%   (sandwich) standard error with its t value and p-value.
%
%   Example
%     fit = volfit(0.5 * randn(1000, 1));
%     volsummary(fit)
%
%   See also VOLFIT, VOLPLOT, VOLLABEL.

if nargin < 1 || ~isstruct(fit) || ~isfield(fit, 'params') || ~isfield(fit, 'names')
  error('volsummary:usage', 'volsummary: give the result of volfit.');
end
codes = volcodes();
mean = ['a ', fit.mean];
if strcmp(fit.mean, 'arma')
  mean = sprintf('an ARMA(%d,%d)', fit.AR, fit.MA);
end
fprintf('%s and %s mean, %d observations\n', vollabel(fit), mean, fit.nobs);
fprintf('Log-likelihood %.6f   AIC %.4f   BIC %.4f\n', fit.loglik, fit.aic, fit.bic);
if fit.converged
  state = ['C', fit.message(2:end)];
elseif fit.status == codes.status.evaluated
  state = 'Evaluated at the given parameters, not fitted';
else
  state = ['NOT CONVERGED: ', regexprep(fit.message, '^not converged: ', '')];
end
fprintf('%s; %d evaluations and %d Newton steps, %.3f s\n', state, fit.iterations, ...
        fit.newton_steps, fit.seconds);
if isfield(fit, 'persistence')
  if strcmp(fit.model, 'egarch')
    what = 'of the log-variance ';
  else
    what = '';
  end
  line = sprintf('Persistence %s%.6g, half-life %.4g days', what, fit.persistence, fit.half_life);
  if isfinite(fit.unconditional_variance)
    line = sprintf('%s, unconditional volatility %.6g', line, sqrt(fit.unconditional_variance));
  end
  fprintf('%s\n', line);
end
fprintf('\n');
fprintf('%-8s %13s %12s %8s %9s %12s %8s %9s\n', '', 'Estimate', 'Std. error', 't value', ...
        'Pr(>|t|)', 'Robust s.e.', 't value', 'Pr(>|t|)');
for i = 1:numel(fit.params)
  fprintf('%-8s %13.6g %12.6g %8.3f %9.2g %12.6g %8.3f %9.2g\n', fit.names{i}, fit.params(i), ...
          fit.se(i), fit.tstat(i), fit.pvalue(i), fit.se_robust(i), fit.tstat_robust(i), ...
          fit.pvalue_robust(i));
end
end
