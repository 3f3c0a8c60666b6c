function p = volprofile(fit, varargin)
% VOLPROFILE  Profile-likelihood confidence intervals of a fit's parameters.
%
%   p = volprofile(fit)
%   p = volprofile(fit, 'alpha1')
%   p = volprofile(fit, {'alpha1', 'beta1'}, 'Level', 0.9)
%
%   For a fit of VOLFIT, or a joint fit of MVOLFIT, the interval of each
%   parameter named (default: every estimated one but a constant
%   correlation's, which is held whole or not at all) from its profile
%   likelihood: the values theta
%   where the fit refitted with the parameter held at theta (VOLFIT's
%   'Fix', the other parameters estimated again) is within the chi-square
%   quantile of the maximum,
%     D(theta) = 2 (loglik - loglik(theta)) <= chi2inv(Level, 1)
%   (3.841 at 95%).  Unlike the Wald interval, estimate +- z se, it
%   follows the likelihood where it is not a parabola: near a bound of
%   the parameter space (a small news coefficient), on a skewed or flat
%   direction; an end where the space ends first (a bound, or where the
%   model stops being defined) is that edge, and edge says so.  Each end
%   is found by a secant search on the signed root of D, from the Wald
%   end, about 5 to 10 refits (each from its neighbour's estimates).
%
%   Options: 'Level' (default 0.95), 'Progress' (default true: a line per
%   parameter beyond 4 parameters), 'Plot' (true: each parameter's D at
%   the values held, beside the Wald interval's parabola ((theta -
%   estimate) / se)^2 and the cut, into the current figure, a new one
%   where there is none; default false).
%
%   p is a struct array, one per parameter: name, estimate, level,
%   interval (1 x 2), wald (1 x 2, from the Hessian's standard error, NaN
%   where there is none), edge (1 x 2 logical), points and deviance (the
%   values held and their D, sorted), refits, note ('' or why an end is
%   missing: NaN).  Without an output the intervals are printed.
%
%   Example
%     y = dlmread('dem-gbp-returns.csv', ',', 1, 0);
%     fit = volfit(y, 'gjr', 'Dist', 't');
%     volprofile(fit, {'alpha1', 'gamma1'})
%
%   See also VOLFIT, VOLSUMMARY.

multivariate = nargin > 0 && isstruct(fit) && isscalar(fit) && isfield(fit, 'layout');
if nargin < 1 || ~isstruct(fit) || ~isscalar(fit) || ~(isfield(fit, 'options') || multivariate) || ~isfield(fit, 'names')
  error('vol:volprofile:fit', 'volprofile: the first argument must be a fit of volfit or mvolfit.');
end
if multivariate && ~strcmp(fit.method, 'joint')
  error('vol:volprofile:fit', ['volprofile: a two-step fit''s second step holds the first''s estimates, so its ', ...
         'likelihood is not the model''s profile: profile a joint fit (mvolfit(..., ''Method'', ''joint'')).']);
end
names = fit.names(~ismember(fit.names, held_names(fit)));
if multivariate && strcmp(fit.correlation, 'constant')
  names = setdiff(names, fit.names(fit.layout.corr), 'stable');
end
options = varargin;
if mod(numel(options), 2) == 1
  names = options{1};
  if ischar(names)
    names = {names};
  end
  options = options(2:end);
end
level = 0.95;
show = true;
draw = false;
if mod(numel(options), 2) ~= 0
  error('vol:volprofile:options', 'volprofile: options come in name-value pairs, after the parameters'' names.');
end
for k = 1:2:numel(options)
  if ~ischar(options{k})
    error('vol:volprofile:options', 'volprofile: option names must be strings.');
  end
  switch lower(options{k})
    case 'level'
      level = options{k + 1};
      if ~isnumeric(level) || ~isscalar(level) || ~(level > 0 && level < 1)
        error('vol:volprofile:options', 'volprofile: Level must lie strictly between 0 and 1.');
      end
      level = double(level);
    case 'progress'
      show = flag_of(options{k + 1}, 'Progress', 'volprofile');
    case 'plot'
      draw = flag_of(options{k + 1}, 'Plot', 'volprofile');
    otherwise
      error('vol:volprofile:options', 'volprofile: unknown option ''%s''.', options{k});
  end
end
if ~iscellstr(names) || isempty(names)
  error('vol:volprofile:options', 'volprofile: the parameters are named as a string or a cell of strings.');
end
for k = 1:numel(names)
  if ~any(strcmp(names{k}, fit.names))
    error('vol:volprofile:options', 'volprofile: the fit has no parameter ''%s'' (its parameters: %s).', names{k}, ...
          strjoin(fit.names(:)', ', '));
  end
  if any(strcmp(names{k}, held_names(fit)))
    error('vol:volprofile:options', 'volprofile: %s is held by the fit''s Fix: it has no interval.', names{k});
  end
  if multivariate && strcmp(fit.correlation, 'constant') && any(fit.layout.corr == find(strcmp(names{k}, fit.names)))
    error('vol:volprofile:options', ['volprofile: the constant correlation is held whole or not at all (its Cholesky ', ...
           'factor is estimated): %s has no profile of its own.'], names{k});
  end
end
if ~fit.converged
  error('vol:volprofile:fit', 'volprofile: the fit did not converge (%s): its maximum is not known.', fit.message);
end
cut = 2 * gammaincinv(level, 0.5);  % chi-square(1)'s quantile
z = sqrt(cut);
shown = show && numel(names) > 4;
p = repmat(struct('name', '', 'estimate', NaN, 'level', level, 'interval', [NaN NaN], 'wald', [NaN NaN], ...
                  'edge', [false false], 'points', [], 'deviance', [], 'refits', 0, 'note', ''), numel(names), 1);
for k = 1:numel(names)
  if shown
    fprintf('volprofile: %s (%d of %d)\n', names{k}, k, numel(names));
  end
  p(k) = profile_of(fit, names{k}, cut, z, p(k));
end
if draw
  plot_profiles(fit, p, cut);
end
if nargout == 0
  fprintf('%-12s %12s   %-27s  %-27s\n', 'parameter', 'estimate', sprintf('profile %g%%', 100 * level), 'Wald (estimate +- z se)');
  for k = 1:numel(p)
    mark = {'', ''};
    mark(p(k).edge) = {'|'};
    fprintf('%-12s %12.6g   [%s%11.6g, %11.6g%s]  [%11.6g, %11.6g]\n', p(k).name, p(k).estimate, mark{1}, ...
            p(k).interval(1), p(k).interval(2), mark{2}, p(k).wald(1), p(k).wald(2));
    if ~isempty(p(k).note)
      fprintf('  (%s)\n', p(k).note);
    end
  end
  if any([p.edge])
    fprintf('(| : the end is the edge of the parameter space)\n');
  end
  clear p
end
end

% The names the fit's own Fix holds.
function h = held_names(fit)
h = {};
if isfield(fit, 'fixed') && iscell(fit.fixed)
  h = fit.fixed;
end
end

% One parameter's profile: each end by a secant search on the signed
% root of D, r(theta) = sqrt(D), which is about |theta - estimate| / se.
function p = profile_of(fit, name, cut, z, p)
i = find(strcmp(name, fit.names));
theta = fit.params(i);
se = fit.se(i);
p.name = name;
p.estimate = theta;
p.wald = theta + [-1 1] * z * se;
scale = se;
if ~(isfinite(se) && se > 0)
  scale = max(0.1 * abs(theta), 1e-3);
end
points = theta;
deviance = 0;
starts = fit.params(:)';
notes = {};
for side = [-1 1]
  [x, D, end_at, at_edge, note] = one_end(fit, i, theta, side, scale, z, cut, starts);
  points = [points, x];
  deviance = [deviance, D];
  p.interval((side + 3) / 2) = end_at;
  p.edge((side + 3) / 2) = at_edge;
  if ~isempty(note)
    notes{end + 1} = note;
  end
end
[p.points, order] = sort(points);
p.deviance = deviance(order);
p.refits = numel(points) - 1;
p.note = strjoin(notes, '; ');
end

% An end: from the Wald end outwards until D passes the cut (doubling the
% step), then the secant on r - z within the bracket (regula falsi, the
% bracket kept); an edge of the space (a refit refused, or not
% converged) bisected to within 1e-6 of the step, the end there if D is
% below the cut at the edge.
function [xs, Ds, end_at, at_edge, note] = one_end(fit, i, theta, side, scale, z, cut, starts)
[xs, Ds] = deal([]);
[end_at, at_edge, note] = deal(NaN, false, '');
inside = theta;   % the last value held whose D is below the cut
r_in = 0;
start = starts;
step = z * scale;
outside = NaN;
r_out = NaN;
for tries = 1:30
  x = theta + side * step;
  [D, params] = deviance_at(fit, i, x, start);
  if isnan(D)
    % Beyond the space: the edge lies between inside and x.
    [edge, D_edge, p_edge, more_x, more_D] = edge_between(fit, i, inside, r_in ^ 2, x, start, scale);
    xs = [xs, more_x];
    Ds = [Ds, more_D];
    if D_edge <= cut
      [end_at, at_edge] = deal(edge, true);
      return
    end
    outside = edge;
    r_out = sqrt(D_edge);
    start = p_edge;
    break
  end
  xs(end + 1) = x;
  Ds(end + 1) = D;
  if D > cut
    outside = x;
    r_out = sqrt(D);
    break
  end
  inside = x;
  r_in = sqrt(max(D, 0));
  start = params;
  step = 2 * step;
end
if isnan(outside)
  note = sprintf('the %s end: the likelihood stays within the cut as far as %g', side_name(side), inside);
  return
end
% Regula falsi on r(x) - z between inside (below) and outside (above).
for iteration = 1:30
  x = inside + (z - r_in) * (outside - inside) / (r_out - r_in);
  [D, params] = deviance_at(fit, i, x, start);
  if isnan(D)
    note = sprintf('the %s end: a refit failed at %g', side_name(side), x);
    return
  end
  xs(end + 1) = x;
  Ds(end + 1) = D;
  r = sqrt(max(D, 0));
  if abs(r - z) < 1e-4
    break
  end
  if r < z
    [inside, r_in, start] = deal(x, r, params);
  else
    [outside, r_out] = deal(x, r);
  end
end
end_at = x;
end

% The edge of the space between a held value where the model is defined
% (a, its D at D_a, the estimates there start) and one where it is not
% (b), by bisection to within 1e-6 of the scale; its D and estimates.
function [edge, D, params, xs, Ds] = edge_between(fit, i, a, D_a, b, start, scale)
[edge, D, params, xs, Ds] = deal(a, D_a, start, [], []);
while abs(b - edge) > 1e-6 * scale
  m = (edge + b) / 2;
  [Dm, pm] = deviance_at(fit, i, m, params);
  if isnan(Dm)
    b = m;
  else
    [edge, D, params] = deal(m, Dm, pm);
    xs(end + 1) = m;
    Ds(end + 1) = Dm;
  end
end
end

% D at the parameter held at x (NaN where the model refuses x or the
% refit does not converge), and the refit's estimates.
function [D, params] = deviance_at(fit, i, x, start)
D = NaN;
params = start;
multivariate = isfield(fit, 'layout');
if multivariate
  options = mv_refit_options(fit, true);
else
  options = fit.options;
end
[options, own] = split_options(options, {'fix'});
held = {fit.names{i}, x};
if ~isempty(own)
  held = [own{end}, held];  % (what the fit's own Fix held)
end
if multivariate
  refit_with = @(varargin) mvolfit(fit.y, options{:}, varargin{:});
else
  refit_with = @(varargin) volfit(fit.y, fit.model, options{:}, varargin{:});
end
start(i) = x;
try
  refit = refit_with('Fix', held, 'Start', start);
catch
  % (The neighbour's estimates with x in place may lie outside the space,
  % x itself inside it: the fit's own start.)
  try
    refit = refit_with('Fix', held);
  catch
    return
  end
end
codes = volcodes();
if multivariate
  ok = refit.converged;
else
  ok = any(refit.status == [codes.status.converged, codes.status.not_concave]);  % (the maximum, not its curvature)
end
if ~ok || ~isfinite(refit.loglik)
  return
end
D = max(2 * (fit.loglik - refit.loglik), 0);
params = refit.params(:)';
end

function s = side_name(side)
s = 'upper';
if side < 0
  s = 'lower';
end
end

% Each parameter's panel: D at the values held (the profile, with 5 more
% values a side between the estimate and the ends, for its curve), the
% Wald interval's parabola, the cut and the interval's ends.
function plot_profiles(fit, p, cut)
parent = get(0, 'CurrentFigure');
if isempty(parent)
  parent = figure();
end
clf(parent);
n = numel(p);
columns = ceil(sqrt(n));
rows = ceil(n / columns);
for k = 1:n
  i = find(strcmp(p(k).name, fit.names));
  [x, D] = deal(p(k).points, p(k).deviance);
  for e = p(k).interval(isfinite(p(k).interval))
    for f = (1:5) / 6
      x(end + 1) = p(k).estimate + f * (e - p(k).estimate);
      D(end + 1) = deviance_at(fit, i, x(end), fit.params(:)');
    end
  end
  [x, order] = sort(x);
  D = D(order);
  ax = subplot(rows, columns, k, 'Parent', parent);
  se = (p(k).wald(2) - p(k).wald(1)) / (2 * sqrt(cut));
  span = linspace(min(x), max(x), 200);
  plot(ax, x, D, 'b.-', span, ((span - p(k).estimate) / se) .^ 2, 'r--', [min(x), max(x)], [cut cut], 'k:');
  hold(ax, 'on');
  ends = p(k).interval(isfinite(p(k).interval));
  plot(ax, ends, cut * ones(size(ends)), 'bo');
  hold(ax, 'off');
  ylim(ax, [0, 2 * cut]);
  xlabel(ax, p(k).name);
  ylabel(ax, 'D');
  if k == 1
    title(ax, 'profile (blue), Wald (red)', 'FontSize', 9);
  end
end
end
