function h = volplot(fit, varargin)
% VOLPLOT  Plot a fitted volatility model, a forecast or a rolling backtest.
%
%   volplot(fit)
%   volplot(forecast)        a result of VOLFORECAST
%   volplot(roll)            a result of VOLROLL
%   volplot(backtest)        a result of VOLBACKTEST
%   volplot(comparison)      a result of VOLCOMPARE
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
%   return's solid, its ES dotted, the cumulative return's VaR dashed).
%   A rolling run: the returns with each level's VaR and its violations
%   marked (a marker per level), and the forecast volatility.  A
%   backtest: the returns, each level's VaR (and ES where it was given)
%   and violations, and a table of the tests at each level.  A comparison:
%   each model's cumulative loss over the best model's (the lowest mean
%   loss) by day, the key giving each model's MCS p-value and whether it
%   lies in the confidence set.  Each panel's
%   key stands to its right, so that it covers no data and the panels'
%   axes line up.
%
%   Options
%     'Parent'  the figure to draw into (default: the current figure)
%     'Dates'   the observations' dates (date numbers, or datetime), one
%               per observation (per horizon for a forecast), shown as
%               dates on every panel; default: the observations' numbers
%               (the horizons)
%     'File'    also write the figure to this file (its type from the
%               extension, as print takes it), 900 x 650 pixels for a
%               bitmap; with no figure open, the figure drawn is an
%               invisible one
%
%   Example
%     fit = volfit(0.5 * randn(1000, 1), 'garch', 'Dist', 't');
%     volplot(fit)
%
%   Many series' fits (VOLFIT on many series): their conditional
%   volatilities and standardised residuals, named by their series, each
%   series ending at the last observation.
%
%   A multivariate fit (MVOLFIT): each series' conditional volatility
%   (named by fit.series, in colours distinct for any number of series),
%   and the correlations over time of a few pairs ('Pairs', rows [i j];
%   default the first three), or with 'At', t the correlation matrix at
%   observation t as a heat map.  Its forecast: each series' and the
%   portfolio's volatility, the pairs' correlations, and the portfolio's
%   VaR and ES, by horizon.
%
%   See also VOLFIT, VOLSUMMARY, VOLLABEL, VOLDIST, MVOLFIT.

if nargin < 1 || ~isstruct(fit) || isempty(fit) || ...
   ~(isfield(fit, 'h') && isfield(fit, 'z') || isfield(fit, 'horizon') || isfield(fit, 'backtest') || ...
     isfield(fit, 'layout') || isfield(fit, 'pof') && isfield(fit, 'VaR') || isfield(fit, 'mcs') && isfield(fit, 'losses'))
  error('vol:volplot:usage', 'volplot: give the result of volfit, volforecast, volroll, volbacktest or volcompare.');
end
kind = 'fit';
multivariate = isfield(fit, 'layout') || isfield(fit, 'portfolio');
if numel(fit) > 1 && ~(isfield(fit, 'pof') || isfield(fit, 'series') && isfield(fit, 'z'))
  error('vol:volplot:usage', 'volplot: give one result at a time (volplot(x(k))); many series'' fits of volfit are drawn together.');
end
if isfield(fit, 'horizon')
  kind = 'forecast';
elseif isfield(fit, 'backtest')
  kind = 'roll';
elseif isfield(fit, 'pof')
  kind = 'backtest';
elseif isfield(fit, 'mcs')
  kind = 'compare';
end
switch kind
  case 'compare'
    nobs = size(fit.losses, 1);
  case 'forecast'
    nobs = numel(fit(1).horizon);
  case 'backtest'
    nobs = fit(1).n;
  otherwise
    if multivariate
      nobs = size(fit.h, 1);
    else
      nobs = max(arrayfun(@(f) numel(f.y), fit));
    end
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
      if ~isscalar(value) || islogical(value) || ~ishghandle(value) || ~strcmp(get(value, 'type'), 'figure')
        error('vol:volplot:options', 'volplot: Parent must be a figure.');
      end
      parent = value;
    case 'dates'
      if isa(value, 'datetime')
        value = datenum(value);
      end
      if ~isnumeric(value) || numel(value) ~= nobs || any(~isfinite(value(:)))
        error('vol:volplot:options', 'volplot: Dates must be %d dates (date numbers or datetime), one per %s.', nobs, ...
              pick(strcmp(kind, 'forecast'), 'horizon', 'observation'));
      end
      dates = double(value(:));
    case 'pairs'
      if ~multivariate || ~isnumeric(value) || size(value, 2) ~= 2 || any(value(:) ~= round(value(:))) || ...
         any(value(:) < 1) || any(value(:) > fit.K) || any(value(:, 1) == value(:, 2))
        error('vol:volplot:options', 'volplot: Pairs, for a multivariate fit, must be rows [i j] of two different series.');
      end
      pairs = double(value);
    case 'at'
      if ~multivariate || strcmp(kind, 'forecast') || ~isnumeric(value) || ~isscalar(value) || value ~= round(value) || ...
         value < 1 || value > nobs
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
    fan(parent, fit, dates);
  case 'roll'
    roll(parent, fit, dates);
  case 'backtest'
    backtest(parent, fit, dates);
  case 'compare'
    compare(parent, fit, dates);
  otherwise
    if numel(fit) > 1
      batch(parent, fit, dates, nobs);
    else
      panels(parent, fit, dates);
    end
end
if ~isempty(file)
  % The same size whatever the window's: 9 x 6.5 inches at 100 dpi.
  set(parent, 'PaperUnits', 'inches', 'PaperPosition', [0 0 9 6.5]);
  print(parent, file, '-r100');
end
if nargout > 0
  h = parent;
end
end

function s = pick(condition, yes, no)
s = no;
if condition
  s = yes;
end
end

% The x values of a time panel: the dates, else the observations' numbers.
function t = time_of(dates, numbers)
t = dates;
if isempty(t)
  t = numbers(:);
end
end

function s = percent(a)
s = sprintf('%g%%', 100 * a);
end

% A fit's three panels.
function panels(parent, fit, dates)
t = time_of(dates, 1:numel(fit.y));
sd = sqrt(fit.h);
centre = fit.y - fit.z .* sd;  % the conditional mean
[lo, hi] = bands(fit);
span = [t(1), t(end)];
rects = plot_rects([1.3 1 1]);
ax = axes('Parent', parent, 'Position', rects(1, :), 'FontSize', 9);
l = plot(ax, t, fit.y, 'Color', [0.6 0.6 0.6]);
hold(ax, 'on');
b = plot(ax, t, centre + 2 * sd, 'b', t, centre - 2 * sd, 'b');
hold(ax, 'off');
plot_key(ax, [l, b(1)], {'returns', 'mean +- 2 sd'});
plot_time(ax, t, dates);
title(ax, [vollabel(fit), ': returns and the mean +-2 conditional sd'], 'FontSize', 10);
ax = axes('Parent', parent, 'Position', rects(2, :), 'FontSize', 9);
plot(ax, t, sd, 'b');
plot_time(ax, t, dates);
title(ax, 'Conditional volatility sqrt(h)', 'FontSize', 10);
ax = axes('Parent', parent, 'Position', rects(3, :), 'FontSize', 9);
l = plot(ax, t, fit.z, 'k', span, [hi hi], 'r--', span, [lo lo], 'r--');
plot_key(ax, l(1:2), {'z', '0.5% and 99.5%'});
plot_time(ax, t, dates);
title(ax, 'Standardised residuals, the fitted distribution''s 0.5% and 99.5% quantiles', 'FontSize', 10);
end

% Many series' fits (VOLFIT on many series): their conditional
% volatilities, named, each series' last observation at the last date;
% and their standardised residuals.  A series whose fit failed is left
% out and named in the title.
function batch(parent, fits, dates, nobs)
t = time_of(dates, 1:nobs);
ok = find(cellfun(@isempty, {fits.error}));
failed = setdiff(1:numel(fits), ok);
rects = plot_rects([1.3 1]);
axes_of = [axes('Parent', parent, 'Position', rects(1, :), 'FontSize', 9), ...
           axes('Parent', parent, 'Position', rects(2, :), 'FontSize', 9)];
colors = plot_colors(numel(ok));
handles = zeros(1, numel(ok));
for a = 1:2
  hold(axes_of(a), 'on');
end
for i = 1:numel(ok)
  f = fits(ok(i));
  at = t(nobs - numel(f.y) + 1:end);
  handles(i) = plot(axes_of(1), at, sqrt(f.h), 'Color', colors(i, :));
  plot(axes_of(2), at, f.z, 'Color', colors(i, :));
end
for a = 1:2
  hold(axes_of(a), 'off');
  plot_time(axes_of(a), t, dates);
end
plot_key(axes_of(1), handles, {fits(ok).series});
what = sprintf('%d series: conditional volatility', numel(fits));
if ~isempty(failed)
  what = sprintf('%s (not fitted: %s)', what, strjoin({fits(failed).series}, ', '));
end
title(axes_of(1), what, 'FontSize', 10);
title(axes_of(2), 'Standardised residuals', 'FontSize', 10);
end

% A forecast's fan: the volatility by horizon, then VaR and ES.
function fan(parent, f, dates)
k = time_of(dates, f.horizon);
rects = plot_rects([1 1]);
ax = axes('Parent', parent, 'Position', rects(1, :), 'FontSize', 9);
q = sqrt(f.variance_quantiles);
handles = fill([k; flipud(k)], [q(:, 1); flipud(q(:, 2))], [0.85 0.88 1], 'EdgeColor', 'none', 'Parent', ax);
labels = {'5% to 95% of the paths'};
hold(ax, 'on');
handles(end + 1) = plot(ax, k, sqrt(f.variance_median), 'b--');
labels{end + 1} = 'median';
known = isfinite(f.volatility);
if sum(known) > 1
  handles(end + 1) = plot(ax, k, f.volatility, 'b', 'LineWidth', 1.5);
  labels{end + 1} = 'sqrt E h';
elseif any(known)  % E h known at horizon 1 only: a point
  handles(end + 1) = plot(ax, k(known), f.volatility(known), 'bo');
  labels{end + 1} = sprintf('sqrt E h (horizon %d)', find(known));
end
if isfield(f, 'variance_interval')
  b = plot(ax, k, sqrt(f.variance_interval), 'r:');
  handles(end + 1) = b(1);
  labels{end + 1} = sprintf('%g%% bootstrap interval', 100 * f.coverage);
end
hold(ax, 'off');
plot_key(ax, handles, labels);
plot_time(ax, k, dates);
title(ax, sprintf('%s with %s errors: volatility forecasts from observation %d', upper(f.model), f.dist, f.origin), ...
      'FontSize', 10);
ax = axes('Parent', parent, 'Position', rects(2, :), 'FontSize', 9);
plot_risk(ax, k, dates, f.levels, f.VaR, f.ES, f.VaR_cumulative);
title(ax, 'VaR and ES of the one-period return, VaR of the cumulative return', 'FontSize', 10);
end

% The returns, each level's VaR (and ES) and its violations marked, into
% ax; the handles and labels for its key.
function [handles, labels] = violations(ax, t, y, VaR, ES, levels)
markers = {'x', 'o', '+', '*', 's', 'd', '^', 'v'};
handles = plot(ax, t, y, 'Color', [0.6 0.6 0.6]);
labels = {'returns'};
hold(ax, 'on');
colors = plot_colors(numel(levels));
for l = 1:numel(levels)
  handles(end + 1) = plot(ax, t, VaR(:, l), 'Color', colors(l, :));
  labels{end + 1} = ['VaR ' percent(levels(l))];
  if ~isempty(ES)
    handles(end + 1) = plot(ax, t, ES(:, l), ':', 'Color', colors(l, :));
    labels{end + 1} = ['ES ' percent(levels(l))];
  end
  hit = y < VaR(:, l);
  tx = t(hit);
  yx = y(hit);
  if isempty(tx)  % no violation: a handle for the key all the same
    tx = NaN;
    yx = NaN;
  end
  handles(end + 1) = plot(ax, tx, yx, markers{mod(l - 1, numel(markers)) + 1}, 'Color', colors(l, :), ...
                          'LineStyle', 'none');
  labels{end + 1} = sprintf('%d violations %s', sum(hit), percent(levels(l)));
end
hold(ax, 'off');
end

% A rolling run: the returns, each level's VaR and its violations; the
% forecast volatility.
function roll(parent, r, dates)
t = time_of(dates, r.index);
rects = plot_rects([2 1]);
ax = axes('Parent', parent, 'Position', rects(1, :), 'FontSize', 9);
[handles, labels] = violations(ax, t, r.y, r.VaR, [], r.levels);
plot_key(ax, handles, labels);
plot_time(ax, t, dates);
what = upper(r.model);
if isfield(r, 'weights')
  what = 'Portfolio (multivariate model)';
end
title(ax, sprintf('%s rolling VaR: %d forecasts', what, sum(isfinite(r.VaR(:, 1)))), 'FontSize', 10);
ax = axes('Parent', parent, 'Position', rects(2, :), 'FontSize', 9);
plot(ax, t, r.volatility, 'b');
plot_time(ax, t, dates);
title(ax, 'Forecast volatility', 'FontSize', 10);
end

% A comparison of models' losses: each one's cumulative loss over the
% best model's, keyed with its MCS p-value.
function compare(parent, c, dates)
t = time_of(dates, (1:size(c.losses, 1))');
[~, best] = min(c.mean);
ax = axes('Parent', parent, 'Position', plot_rects(1), 'FontSize', 9);
colors = plot_colors(numel(c.names));
hold(ax, 'on');
handles = zeros(1, numel(c.names));
labels = cell(1, numel(c.names));
for m = 1:numel(c.names)
  handles(m) = plot(ax, t, cumsum(c.losses(:, m) - c.losses(:, best)), 'Color', colors(m, :), 'LineWidth', 1.2);
  labels{m} = sprintf('%s: p %.2g%s', c.names{m}, c.mcs.pvalue(m), pick(c.mcs.included(m), ' (in)', ''));
end
hold(ax, 'off');
plot_key(ax, handles, labels);
plot_time(ax, t, dates);
title(ax, sprintf('Cumulative loss over %s''s; MCS p-values, (in) the set at %g%%', c.names{best}, 100 * (1 - c.mcs.alpha)), ...
      'FontSize', 10);
end

% A backtest: the returns with each level's VaR, ES and violations, and
% the table of its tests.
function backtest(parent, bt, dates)
t = time_of(dates, 1:bt(1).n);
rects = plot_rects([2 1]);
ax = axes('Parent', parent, 'Position', rects(1, :), 'FontSize', 9);
ES = [];
if ~isempty(bt(1).ES)
  ES = [bt.ES];
end
[handles, labels] = violations(ax, t, bt(1).y, [bt.VaR], ES, [bt.alpha]);
plot_key(ax, handles, labels);
plot_time(ax, t, dates);
title(ax, sprintf('Backtest of %d VaR forecasts', bt(1).n), 'FontSize', 10);
ax = axes('Parent', parent, 'Position', rects(2, :), 'Visible', 'off', 'XLim', [0 1], 'YLim', [0 max(numel(bt) + 1, 7)], ...
          'YDir', 'reverse', 'Tag', 'tests');
row = sprintf('%-6s %11s %9s %9s %9s %9s %9s  %-7s', 'level', 'violations', 'expected', 'pof p', 'cc p', ...
              'dur. p', 'ES p', 'zone');
text(0, 0.5, row, 'Parent', ax, 'FontName', 'Courier', 'FontSize', 9, 'Interpreter', 'none');
for l = 1:numel(bt)
  b = bt(l);
  row = sprintf('%-6s %11d %9.1f %9.3g %9.3g %9.3g %9.3g  %-7s', percent(b.alpha), b.violations, b.expected, ...
                b.pof.pvalue, b.cc.pvalue, b.duration.pvalue, b.es.pvalue, b.traffic.zone);
  text(0, l + 0.5, row, 'Parent', ax, 'FontName', 'Courier', 'FontSize', 9, 'Interpreter', 'none');
end
title(ax, 'Tests: p-values (NaN where a test has too few violations)', 'FontSize', 10, 'Visible', 'on');
end

% The fitted distribution's 0.5% and 99.5% quantiles of the standardised
% residual, its shapes (nu, and skew for the skewed t) from the estimates.
function [lo, hi] = bands(fit)
shape = shape_params(fit);
q = voldist('quantile', fit.dist, shape, [0.005, 0.995]);
lo = q(1);
hi = q(2);
end
