% Tests of volplot in GNU Octave: every kind of result drawn to a PNG
% (a fit, many series' fits, an EGARCH-t forecast, a rolling run at two
% levels, a backtest with ES, a DCC fit of ten named series, its heat map
% and its forecast), and what a reader relies on in each: the same image
% size, panels whose axes line up, dates as dates on every time axis, a
% key that names every kind of line and nothing that is not drawn, and
% series in colours of their own.
%
%   octave-cli test_plots.m <module dir> <data dir> <scratch dir>
1;

% A property of each of the handles h, as a column cell array.
function v = each(h, property)
v = arrayfun(@(x) get(x, property), h(:), 'UniformOutput', false);
end

args = argv();
addpath(args{1}, fileparts(mfilename('fullpath')));
data = args{2};
scratch = args{3};
warning('off', 'Octave:gnuplot-graphics');
graphics_toolkit('gnuplot');

y = dlmread(fullfile(data, 'dem-gbp-returns.csv'), ',', 1, 0);
days = datenum(1984, 1, 3) + floor((0:numel(y) - 1)' * 7 / 5);
egarch = volfit(y, 'egarch', 'Dist', 't');
r = volroll(y, 'garch', 'Window', 1500, 'RefitEvery', 250, 'Progress', false);
bt = volbacktest(r.y, r.VaR, r.levels, 'ES', r.ES);
Y = dlmread(fullfile(data, 'dow29-returns.csv'), ',', 1, 0);
Y = Y(end - 999:end, 1:10);
names = {'s01', 's02', 's03', 's04', 's05', 's06', 's07', 's08', 's09', 's10'};
mdays = datenum(2019, 1, 2) + floor((0:999)' * 7 / 5);
dcc = mvolfit(Y, 'Correlation', 'dynamic', 'Names', names, 'SE', false, 'Progress', false);
many = volfit(Y(:, 1:3), 'Names', names(1:3), 'Progress', false);

% result, options, the key's labels that must be there (in part), labels
% that must not, whether the time axes carry dates, the panels over time.
cases = {
  'fit', egarch, {'Dates', days}, {'returns', 'mean +- 2 sd', 'z', '0.5% and 99.5%'}, {}, true, 3;
  'many', many, {'Dates', mdays}, names(1:3), {}, true, 2;
  'forecast', volforecast(egarch, 10), {}, {'median', 'sqrt E h (horizon 1)', 'VaR 1%', 'ES 5%', 'cumulative VaR 1%'}, ...
  {'sqrt E h'}, false, 2;
  'roll', r, {'Dates', days(r.index)}, {'returns', 'VaR 1%', 'VaR 5%', 'violations 1%', 'violations 5%'}, {}, true, 2;
  'backtest', bt, {'Dates', days(r.index)}, {'VaR 1%', 'ES 1%', 'violations 5%'}, {}, true, 1;
  'dcc', dcc, {'Dates', mdays}, [names, {'s02-s01'}], {}, true, 2;
  'heat', dcc, {'Dates', mdays, 'At', 500}, names, {}, true, 1;
  'dcc-forecast', volforecast(dcc, 5), {}, [names, {'portfolio', 's02-s01', 'VaR 1%', 'ES 5%'}], {}, false, 3};
for c = 1:size(cases, 1)
  [what, x, opts, want, unwanted, dated, panels] = cases{c, :};
  file = fullfile(scratch, sprintf('plot_%s.png', what));
  f = figure('visible', 'off');
  volplot(x, opts{:}, 'File', file);
  info = imfinfo(file);
  check(info.Width == 900 && info.Height == 650, sprintf('%s: %d x %d pixels', what, info.Width, info.Height));
  all_axes = findobj(f, 'type', 'axes');
  % The panels over time (or horizon): visible, no colour bar, no heat
  % map; the keys and the backtest's table in hidden axes.
  shown = all_axes(strcmp(each(all_axes, 'visible'), 'on') & ~strcmp(each(all_axes, 'tag'), 'colorbar'));
  timed = shown(arrayfun(@(a) isempty(findobj(a, 'type', 'image')), shown));
  hidden = all_axes(strcmp(each(all_axes, 'visible'), 'off') & ~strcmp(each(all_axes, 'tag'), 'tests'));
  % Panels line up: one left edge and one width.
  pos = cell2mat(each(timed, 'position'));
  check(numel(timed) == panels && max(abs(pos(:, 1) - pos(1, 1))) < 1e-12 && max(abs(pos(:, 3) - pos(1, 3))) < 1e-12, ...
        sprintf('%s: %d panels aligned', what, numel(timed)));
  % Dates on every time axis (not date numbers), where dates were given:
  % a raw date number (725000 and up) is no date; years are.
  if dated
    numeric = arrayfun(@(a) any(str2double(cellstr(get(a, 'xticklabel'))) > 1e5), timed);
    check(~any(numeric), sprintf('%s: dates on every time axis', what));
  end
  % The key: every wanted label, no unwanted one; it stands beside the
  % panels, over no data.
  labels = each(findobj(hidden, 'type', 'text'), 'string');
  for w = want
    check(any(~cellfun(@isempty, strfind(labels, w{1}))), sprintf('%s: the key names "%s"', what, w{1}));
  end
  for w = unwanted
    check(~any(strcmp(labels, w{1})), sprintf('%s: the key lists "%s", not drawn', what, w{1}));
  end
  keys = cell2mat(each(hidden, 'position'));
  check(all(keys(:, 1) >= pos(1, 1) + pos(1, 3) - 1e-12), sprintf('%s: keys beside the panels', what));
  close(f);
end

% Ten series, ten colours; the backtest's table lists both levels.
f = figure('visible', 'off');
volplot(dcc);
all_axes = findobj(f, 'type', 'axes', 'visible', 'on');
top = all_axes(arrayfun(@(a) numel(findobj(a, 'type', 'line')) == 10, all_axes));
colors = cell2mat(each(findobj(top, 'type', 'line'), 'color'));
check(size(unique(round(colors * 1000), 'rows'), 1) == 10, 'ten series in ten colours');
clf(f);
volplot(bt);
rows = each(findobj(f, 'type', 'text'), 'string');
check(sum(~cellfun(@isempty, regexp(rows, '^(1|5)%\s+\d+'))) == 2, 'the backtest''s table, a row per level');
% A comparison: a line per model, the best model's flat at 0, the key
% with each model's MCS p-value.
clf(f);
s = volsimulate(struct('model', 'garch', 'params', [0 1 0 0]), 300, 3, 'Start', 'unconditional', 'Burn', 0, 'Seed', 8);
c = volcompare(1 + s.z + [0 0 0.5], 'Names', {'a', 'b', 'c'}, 'Replicates', 199);
volplot(c);
lines_drawn = findobj(f, 'type', 'line');
flat = arrayfun(@(l) all(get(l, 'ydata') == 0), lines_drawn);
texts = each(findobj(f, 'type', 'text'), 'string');
check(numel(lines_drawn) >= 3 && sum(flat) >= 1 && any(~cellfun(@isempty, regexp(texts, '^c: p '))), 'the comparison''s plot');
% Profiles: a panel a parameter, the profile through both ends at the cut.
clf(f);
pr = volprofile(egarch, egarch.names(end - 1:end), 'Plot', true);
panels = findobj(f, 'type', 'axes');
blue = arrayfun(@(a) findobj(a, 'type', 'line', 'marker', 'o'), panels);
ends = cell2mat(arrayfun(@(l) get(l, 'xdata'), blue, 'UniformOutput', false));
check(numel(panels) == 2 && isequal(sort(ends(:))', sort([pr.interval])), 'profiles: a panel a parameter, its ends marked');
close(f);

fails(@() volplot(bt, 'Dates', days), sprintf('volplot: Dates must be %d dates (date numbers or datetime), one per observation.', bt(1).n), ...
      'dates of another length');
fails(@() volplot([volforecast(egarch, 3), volforecast(egarch, 3)]), ...
      'volplot: give one result at a time (volplot(x(k))); many series'' fits of volfit are drawn together.', 'two forecasts');

failed = check();
printf('%d failure(s)\n', failed);
exit(failed > 0);
