function h = volplot(fit, varargin)
% VOLPLOT  Plot a fitted volatility model, a forecast or a rolling backtest.
%
%   volplot(fit)
%   volplot(forecast)        a result of VOLFORECAST
%   volplot(roll)            a result of VOLROLL
%   volplot(..., 'Name', value, ...)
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
%   A forecast: the fan of the volatility by horizon (the expected
%   variance's root, and the median and the 5% to 95% band of the
%   simulated variances' roots, with the bootstrap interval where there is
%   one), and the VaR and ES by horizon at each level (the one-period
%   return's solid, the cumulative return's dashed).  A rolling run: the
%   returns with each level's VaR and its violations marked, and the
%   forecast volatility.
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
%   A multivariate fit (MVOLFIT): each series' conditional volatility, and
%   the correlations over time of a few pairs ('Pairs', rows [i j];
%   default the first three), or with 'At', t the correlation matrix at
%   observation t as a heat map.  Its forecast: each series' and the
%   portfolio's volatility by horizon, and the portfolio's VaR and ES.
%
%   See also VOLFIT, VOLSUMMARY, VOLLABEL, VOLDIST, MVOLFIT.

if nargin < 1 || ~isstruct(fit) || ~(isfield(fit, 'h') && isfield(fit, 'z') || isfield(fit, 'horizon') || ...
                                      isfield(fit, 'backtest') || isfield(fit, 'layout'))
  error('vol:volplot:usage', 'volplot: give the result of volfit, volforecast or volroll.');
end
kind = 'fit';
multivariate = isfield(fit, 'layout') || isfield(fit, 'portfolio');
if isfield(fit, 'horizon')
  kind = 'forecast';
elseif isfield(fit, 'backtest')
  kind = 'roll';
end
nobs = 0;
if multivariate && ~strcmp(kind, 'forecast')
  nobs = size(fit.h, 1);
elseif isfield(fit, 'y')
  nobs = numel(fit.y);
end
file = '';
parent = [];
dates = [];
pairs = [];
at = [];
if mod(numel(varargin), 2) ~= 0
  error('vol:volplot:options', 'volplot: options come in name-value pairs.');
end
for k = 1:2:numel(varargin)
  if ~ischar(varargin{k})
    error('vol:volplot:options', 'volplot: option names must be strings.');
  end
  value = varargin{k + 1};
  switch lower(varargin{k})
    case 'file'
      if ~ischar(value) || isempty(value)
        error('vol:volplot:options', 'volplot: File must be a file name.');
      end
      file = value;
    case 'parent'
      if ~isscalar(value) || ~ishghandle(value) || ~strcmp(get(value, 'type'), 'figure')
        error('vol:volplot:options', 'volplot: Parent must be a figure.');
      end
      parent = value;
    case 'dates'
      if strcmp(kind, 'forecast')
        error('vol:volplot:options', 'volplot: a forecast is drawn by horizon: Dates is for fits and rolling runs.');
      end
      if ~isnumeric(value) || numel(value) ~= nobs || any(~isfinite(value(:)))
        error('vol:volplot:options', 'volplot: Dates must be %d date numbers, one per observation.', nobs);
      end
      dates = double(value(:));
    case 'pairs'
      if ~multivariate || ~isnumeric(value) || size(value, 2) ~= 2 || any(value(:) ~= round(value(:))) || ...
         any(value(:) < 1) || any(value(:) > fit.K) || any(value(:, 1) == value(:, 2))
        error('vol:volplot:options', 'volplot: Pairs, for a multivariate fit, must be rows [i j] of two different series.');
      end
      pairs = double(value);
    case 'at'
      if ~multivariate || ~isnumeric(value) || ~isscalar(value) || value ~= round(value) || value < 1 || value > nobs
        error('vol:volplot:options', 'volplot: At, for a multivariate fit, must be an observation from 1 to %d.', nobs);
      end
      at = double(value);
    otherwise
      error('vol:volplot:options', 'volplot: unknown option ''%s''.', varargin{k});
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
if multivariate
  kind = 'multivariate';
end
switch kind
  case 'multivariate'
    mv_plot(parent, fit, dates, pairs, at);
  case 'forecast'
    fan(parent, fit);
  case 'roll'
    roll(parent, fit, dates);
  otherwise
    panels(parent, fit, dates);
end
if ~isempty(file)
  print(parent, file);
end
if nargout > 0
  h = parent;
end
end

% A fit's three panels.
function panels(parent, fit, dates)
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
end

% A forecast's fan: the volatility by horizon, then VaR and ES.
function fan(parent, f)
k = f.horizon;
ax = axes('Parent', parent, 'Position', [0.1, 0.58, 0.85, 0.33]);
q = sqrt(f.variance_quantiles);
fill([k; flipud(k)], [q(:, 1); flipud(q(:, 2))], [0.85 0.88 1], 'EdgeColor', 'none', 'Parent', ax);
hold(ax, 'on');
plot(ax, k, sqrt(f.variance_median), 'b--', k, f.volatility, 'b', 'LineWidth', 1.5);
labels = {'5% to 95% of the paths', 'median', 'sqrt E h'};
if isfield(f, 'variance_interval')
  plot(ax, k, sqrt(f.variance_interval), 'r:');
  labels{end + 1} = sprintf('%g%% bootstrap interval', 100 * f.coverage);
end
hold(ax, 'off');
xlim(ax, [k(1), max(k(end), k(1) + 1)]);
legend(ax, labels, 'Location', 'northwest');
title(ax, sprintf('%s with %s errors: volatility forecasts from observation %d', upper(f.model), f.dist, f.origin), ...
      'FontSize', 10);
set(ax, 'FontSize', 9);
ax = axes('Parent', parent, 'Position', [0.1, 0.1, 0.85, 0.33]);
colors = lines(numel(f.levels));
hold(ax, 'on');
for l = 1:numel(f.levels)
  plot(ax, k, f.VaR(:, l), '-', 'Color', colors(l, :), 'LineWidth', 1.5);
  plot(ax, k, f.ES(:, l), ':', 'Color', colors(l, :));
  plot(ax, k, f.VaR_cumulative(:, l), '--', 'Color', colors(l, :));
end
hold(ax, 'off');
xlim(ax, [k(1), max(k(end), k(1) + 1)]);
xlabel(ax, 'horizon');
title(ax, sprintf('VaR (solid), ES (dotted) and cumulative VaR (dashed) at %s', ...
                  strjoin(arrayfun(@(a) sprintf('%g%%', 100 * a), f.levels, 'UniformOutput', false), ', ')), ...
      'FontSize', 10);
set(ax, 'FontSize', 9);
end

% A rolling run: the returns, each level's VaR and its violations; the
% forecast volatility.
function roll(parent, r, dates)
t = dates;
if isempty(t)
  t = r.index;
end
ax = axes('Parent', parent, 'Position', [0.1, 0.45, 0.85, 0.45]);
plot(ax, t, r.y, 'Color', [0.6 0.6 0.6]);
hold(ax, 'on');
colors = lines(numel(r.levels));
for l = 1:numel(r.levels)
  plot(ax, t, r.VaR(:, l), 'Color', colors(l, :));
  hit = r.y < r.VaR(:, l);
  plot(ax, t(hit), r.y(hit), 'x', 'Color', colors(l, :));
end
hold(ax, 'off');
xlim(ax, [t(1), t(end)]);
counts = '';
for l = 1:numel(r.levels)
  counts = sprintf('%s, %g%%: %d of %d violations', counts, 100 * r.levels(l), sum(r.y < r.VaR(:, l)), ...
                   sum(isfinite(r.VaR(:, l))));
end
title(ax, sprintf('%s rolling VaR%s', upper(r.model), counts), 'FontSize', 10);
set(ax, 'FontSize', 9);
ax = axes('Parent', parent, 'Position', [0.1, 0.1, 0.85, 0.25]);
plot(ax, t, r.volatility, 'b');
xlim(ax, [t(1), t(end)]);
title(ax, 'Forecast volatility', 'FontSize', 10);
set(ax, 'FontSize', 9);
if ~isempty(dates)
  datetick(ax, 'x', 'keeplimits');
end
end

% The fitted distribution's 0.5% and 99.5% quantiles of the standardised
% residual, its shapes (nu, and skew for the skewed t) from the estimates.
function [lo, hi] = bands(fit)
shape = shape_params(fit);
q = voldist('quantile', fit.dist, shape, [0.005, 0.995]);
lo = q(1);
hi = q(2);
end
