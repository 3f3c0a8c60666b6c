function s = vollabel(fit, varargin)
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

codes = volcodes();
if nargin ~= 1 || ~isstruct(fit) || ~isscalar(fit) || ~all(isfield(fit, {'model', 'dist', 'P', 'O', 'Q'})) || ...
   ~ischar(fit.model) || ~any(strcmp(fit.model, codes.models)) || ~ischar(fit.dist) || ~any(strcmp(fit.dist, codes.dists))
  error('vol:vollabel:usage', 'vollabel: give one result of volfit: s = vollabel(fit).');
end
which = strcmp(fit.model, codes.models);
if codes.asymmetric(which)
  orders = sprintf('%d,%d,%d', fit.P, fit.O, fit.Q);
else
  orders = sprintf('%d,%d', fit.P, fit.Q);
end
s = sprintf('%s(%s) with %s errors', codes.model_labels{which}, orders, codes.dist_labels{strcmp(fit.dist, codes.dists)});
end
