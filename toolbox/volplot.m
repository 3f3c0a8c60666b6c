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
%   See also VOLFIT, VOLSUMMARY, VOLLABEL.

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
% residual: nu, and skew for the skewed t, from the estimates.
function [lo, hi] = bands(fit)
shape = @(name) fit.params(strcmp(fit.names, name));
switch fit.dist
  case 't'
    q = student(0.005, shape('nu'));
    lo = q;
    hi = -q;
  case 'ged'
    % |z / lambda|^nu / 2 is Gamma(1 / nu); lambda gives z unit variance.
    nu = shape('nu');
    lambda = sqrt(2 ^ (-2 / nu) * gamma(1 / nu) / gamma(3 / nu));
    hi = lambda * (2 * gammaincinv(0.99, 1 / nu)) ^ (1 / nu);
    lo = -hi;
  case 'skewt'
    nu = shape('nu');
    skew = shape('skew');
    lo = hansen(0.005, nu, skew);
    hi = hansen(0.995, nu, skew);
  otherwise
    lo = -2.5758293035489;
    hi = 2.5758293035489;
end
end

% The p-quantile (p < 1/2) of Student's t with nu degrees of freedom,
% scaled to unit variance.
function q = student(p, nu)
x = betaincinv(2 * p, nu / 2, 0.5);
q = -sqrt(nu * (1 / x - 1)) * sqrt((nu - 2) / nu);
end

% The p-quantile of Hansen's skewed t: below (1 - skew) / 2, the unit-
% variance t's quantile at p / (1 - skew) on the left piece; above, at
% 1/2 + (p - (1 - skew) / 2) / (1 + skew) on the right.
function q = hansen(p, nu, skew)
c = gamma((nu + 1) / 2) / (sqrt(pi * (nu - 2)) * gamma(nu / 2));
a = 4 * skew * c * (nu - 2) / (nu - 1);
b = sqrt(1 + 3 * skew ^ 2 - a ^ 2);
if p < (1 - skew) / 2
  w = student(p / (1 - skew), nu);
  q = ((1 - skew) * w - a) / b;
else
  r = 0.5 + (p - (1 - skew) / 2) / (1 + skew);
  w = -student(1 - r, nu);
  q = ((1 + skew) * w - a) / b;
end
end
