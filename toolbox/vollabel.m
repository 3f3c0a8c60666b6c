function s = vollabel(fit)
% VOLLABEL  The name of a fitted model, as VOLSUMMARY and VOLPLOT print it.
%
%   s = vollabel(fit)
%
%   The model with its orders and the error distribution of the result of
%   VOLFIT, for example 'GJR(1,1,1) with Student's t errors'.
%
%   Example
%     fit = volfit(0.5 * randn(1000, 1), 'gjr', 'Dist', 't');
%     vollabel(fit)
%
%   See also VOLFIT, VOLSUMMARY, VOLPLOT.

if nargin < 1 || ~isstruct(fit) || ~isfield(fit, 'model') || ~isfield(fit, 'dist')
  error('vol:vollabel:usage', 'vollabel: give the result of volfit.');
end
codes = volcodes();
which = strcmp(fit.model, codes.models);
if codes.asymmetric(which)
  orders = sprintf('%d,%d,%d', fit.P, fit.O, fit.Q);
else
  orders = sprintf('%d,%d', fit.P, fit.Q);
end
s = sprintf('%s(%s) with %s errors', codes.model_labels{which}, orders, codes.dist_labels{strcmp(fit.dist, codes.dists)});
end
