function h = volplot(fit, varargin)
% VOLPLOT  Plot a fitted volatility model.
%
%   volplot(fit)
%   volplot(fit, 'Name', value, ...)
%   handle = volplot(...)
%
%   Draws three panels into the current figure (cleared first; a new one
%   where there is none): the returns with two conditional standard
%   deviations on either side of the conditional mean, the conditional
%   volatility sqrt(h), and the standardised residuals between the fitted
%   distribution's 0.5% and 99.5% quantiles (for Student's t, GED and the
%   skewed t at the fitted shape, not the normal's +-2.58).  The title
%   names the model.
%
%   Options
%     'Parent'  the figure to draw into (default: the current figure)
%     'Dates'   the observations' dates as date numbers (numel(y) of them),
%               shown on the x-axis; default: the observations' numbers
%     'File'    also write the figure to this file (its type from the
%               extension, as print takes it); with no figure open, the
%               figure drawn is an invisible one
%
%   Example
%     fit = volfit(0.5 * randn(1000, 1), 'garch', 'Dist', 't');
%     volplot(fit)
%
%   See also VOLFIT, VOLSUMMARY, VOLLABEL, VOLDIST.

if nargin < 1 || ~isstruct(fit) || ~isfield(fit, 'h') || ~isfield(fit, 'z')
  error('volplot:usage', 'volplot: give the result of volfit.');
end
file = '';
parent = [];
dates = [];
if mod(numel(varargin), 2) ~= 0
  error('volplot:options', 'volplot: options come in name-value pairs.');
end
for k = 1:2:numel(varargin)
  if ~ischar(varargin{k})
    error('volplot:options', 'volplot: option names must be strings.');
  end
  value = varargin{k + 1};
  switch lower(varargin{k})
    case 'file'
      if ~ischar(value) || isempty(value)
        error('volplot:options', 'volplot: File must be a file name.');
      end
      file = value;
    case 'parent'
      if ~isscalar(value) || ~ishghandle(value) || ~strcmp(get(value, 'type'), 'figure')
        error('volplot:options', 'volplot: Parent must be a figure.');
      end
      parent = value;
    case 'dates'
      if ~isnumeric(value) || numel(value) ~= numel(fit.y) || any(~isfinite(value(:)))
        error('volplot:options', 'volplot: Dates must be %d date numbers, one per observation.', numel(fit.y));
      end
      dates = double(value(:));
    otherwise
      error('volplot:options', 'volplot: unknown option ''%s''.', varargin{k});
  end
end
if isempty(parent)
  parent = get(0, 'CurrentFigure');
  if isempty(parent)
    if isempty(file)
      parent = figure();
    else
      parent = figure('visible', 'off');
    end
  end
end
clf(parent);

t = dates;
if isempty(t)
  t = (1:numel(fit.y))';
end
sd = sqrt(fit.h);
centre = fit.y - fit.z .* sd;  % the conditional mean
[lo, hi] = bands(fit);
span = [t(1), t(end)];
% Three panels with room between them for each one's title.
heights = 0.2;
bottoms = [0.73, 0.42, 0.11];
names = {'returns and the mean +-2 conditional sd', 'Conditional volatility', ...
         'Standardised residuals, the fitted 0.5% and 99.5% quantiles'};
for k = 1:3
  ax = axes('Parent', parent, 'Position', [0.1, bottoms(k), 0.85, heights]);
  switch k
    case 1
      plot(ax, t, fit.y, 'Color', [0.6 0.6 0.6]);
      hold(ax, 'on');
      plot(ax, t, centre + 2 * sd, 'b', t, centre - 2 * sd, 'b');
      hold(ax, 'off');
    case 2
      plot(ax, t, sd, 'b');
    case 3
      plot(ax, t, fit.z, 'k', span, [hi hi], 'r--', span, [lo lo], 'r--');
  end
  xlim(ax, span);
  if ~isempty(dates)
    datetick(ax, 'x', 'keeplimits');
  end
  if k == 1
    title(ax, [vollabel(fit), ': ', names{k}], 'FontSize', 10);
  else
    title(ax, names{k}, 'FontSize', 10);
  end
  set(ax, 'FontSize', 9);
end
if ~isempty(file)
  print(parent, file);
end
if nargout > 0
  h = parent;
end
end

% The fitted distribution's 0.5% and 99.5% quantiles of the standardised
% residual, its shapes (nu, and skew for the skewed t) from the estimates.
function [lo, hi] = bands(fit)
shape = fit.params(ismember(fit.names, {'nu', 'skew'}));
q = voldist('quantile', fit.dist, shape, [0.005, 0.995]);
lo = q(1);
hi = q(2);
end
