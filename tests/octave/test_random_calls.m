% Random calls to the public m-functions: option names from their help and
% misspelt ones, values right and wrong (negative, zero, huge, NaN, Inf,
% text, empty, integer and single types, cells, logical).  Every call
% either runs or stops with an identifier vol:<function>:<what>, and no
% message names a compiled module or comes from Octave itself.
%
%   octave-cli test_random_calls.m <module dir> <dem-gbp-returns.csv> <calls>
1;

function v = pick(list)
  v = list{randi(numel(list))};
end

args = argv();
addpath(args{1}, fileparts(mfilename('fullpath')));
y = dlmread(args{2}, ',', 1, 0);
calls = str2double(args{3});
rand('seed', 7);
randn('seed', 7);
y = y(1:400);
fit = volfit(y, 'gjr', 'Dist', 't');
fc = volforecast(fit, 5);
bt = volbacktest(y, -2 * ones(400, 1), 0.01);
Ym = [y(2:201), y(1:200) + 0.1 * randn(200, 1)];
mfit = mvolfit(Ym, 'Progress', false);
figure('visible', 'off');  % volplot's calls draw into it
values = {-1, 0, 0.5, 1, 2, 3, 7, 1e9, NaN, Inf, -Inf, 'x', 'garch', 't', '', [], [1 2], int8(3), single(2), ...
          {1}, true, false, 0.01, [0.01 0.05], 1.5, 100};
% Values that make a call's work grow (paths, refits, horizons) stay
% within these, so that the test runs in its time; the huge ones are
% tried on the arguments that are refused before any work.
small = {-1, 0, 0.5, 1, 2, 3, NaN, Inf, 'x', '', [], [1 2], int8(3), single(2), {1}, true, 0.01};
funcs = {
  'volfit', @(o) volfit(y, pick({'garch', 'gjr', 'egarch', 'aparch', 'garch-m', 'nagarch', 'cgarch', 'tarch', 'garhc', 3, ''}), o{:}), ...
    {'P', 'O', 'Q', 'Delta', 'Dist', 'Mean', 'AR', 'MA', 'Presample', 'Start', 'Fix', 'MaxEval', 'Stationary', ...
     'Optimise', 'Scores', 'Dsit', 'X', 'XVar'}, values;
  'volforecast', @(o) volforecast(fit, pick({1, 5, 0, -1, 1e9, NaN, 'x', int8(3), single(2), [], 2.5}), o{:}), ...
    {'Levels', 'Origin', 'Paths', 'Seed', 'Bootstrap', 'Coverage', 'Progress', 'X', 'XVar', 'Horizon'}, small;
  'volsimulate', @(o) volsimulate(pick({fit, mfit}), pick({1, 10, 0, -1, NaN, 'x', int8(3), single(2), [], 2.5}), ...
                                  pick({1, 3, 0, int8(2), NaN}), o{:}), ...
    {'Seed', 'Start', 'Burn', 'Origin', 'Shocks', 'X', 'XVar', 'Stationary', 'Paths'}, small;
  'volroll', @(o) volroll(y(1:130), pick({'garch', 'gjr', 'garhc', 3}), 'Window', pick({100, 120, 5, 0, 1e9, NaN, int8(100), 'x'}), ...
                          'Progress', false, o{:}), ...
    {'RefitEvery', 'Type', 'Horizon', 'Levels', 'Dist', 'Dsit', 'P', 'Mean'}, small;
  'volbacktest', @(o) volbacktest(y, pick({-ones(400, 1), ones(400, 1), -ones(400, 2), NaN(400, 1), 'x', []}), ...
                                  pick({0.01, 0.99, [0.01 0.05], 0, NaN, 'x', int8(1)}), o{:}), ...
    {'ES', 'Volatility', 'Loss', 'Levels', 'MonteCarlo', 'Seed', 'Lags', 'Regressors', 'Proxy', 'Distribution'}, values;
  'volcompare', @(o) volcompare(pick({[y(1:50), y(51:100)], y(1:50), NaN(50, 2), 'x', []}), o{:}), ...
    {'Names', 'Alpha', 'Lags', 'Block', 'Replicates', 'Seed', 'Blok'}, small;
  'voldiag', @(o) voldiag(pick({fit, mfit, struct('a', 1), 3, []}), o{:}), {'Lags', 'ArchLags', 'Groups', 'Plot', 'Dsit', 'Bootstrap', 'Seed', 'Progress'}, small;
  'voldist', @(o) voldist(pick({'pdf', 'cdf', 'quantile', 'es', 'x', 3}), pick({'normal', 't', 'ged', 'skewt', 'snorm', 'sstd', 'sged', 'jsu', 'x', 3}), ...
                          pick({[], 5, [5 0.2], NaN, 'x', int8(5)}), pick({0.5, [0.01 0.05], 2, -1, NaN, 'x', int8(1)})), ...
    {}, {};
  'mvolfit', @(o) mvolfit(pick({Ym, Ym(:, 1), [Ym, Ym(:, 1)], 'x', []}), o{:}), ...
    {'Correlation', 'DCC', 'Spillover', 'P', 'Dist', 'Mean', 'AR', 'MA', 'Method', 'Start', 'Presample', 'MaxEval', ...
     'SE', 'Progress', 'Names', 'Optimise', 'Corelation', 'Margins', 'Copula', 'Composite', 'Target', 'Asymmetric', 'Fix'}, ...
    [small, {'dynamic', {'a', 'b'}, [1 1], 'gjr', {'gjr', 'Dist', 't'}, {'egarch', 'garch'}, {{'x'}, 3}, 't', 'gaussian', ...
             'all', 'adjacent', 'shrunk', 'centred', {'a1', 0.02}, {'omega(1)', 0.05}, {'rho(2,1)', 0.3}, {'nu', NaN}}];
  'mvoltest', @(o) mvoltest(pick({mfit, fit, 3, []}), o{:}), {'Lags', 'Lgas', 'Bootstrap', 'Seed', 'Progress'}, small;
  'volprofile', @(o) volprofile(pick({fit, mfit, 3, []}), pick({'alpha1', {'mu', 'nu'}, 'alfa', 3, {}}), o{:}), ...
    {'Level', 'Progress', 'Levl'}, small;
  'volplot', @(o) volplot(pick({fit, fc, mfit, bt, 3, struct('a', 1), []}), o{:}), ...
    {'Dates', 'Pairs', 'At', 'Parent', 'Dsit'}, [small, {1:400, [1 2]}];
  'vollabel', @(o) vollabel(pick({fit, mfit, 3, struct('a', 1), [], 'x'}), o{:}), {'x'}, small;
  'volcodes', @(o) volcodes(o{:}), {'x'}, small;
  'volsummary', @(o) volsummary(pick({fit, fc, mfit, bt, 3, struct('a', 1), []}), o{:}), {'x'}, small;
};
bad = {};
ran = 0;
for c = 1:calls
  f = funcs(randi(size(funcs, 1)), :);
  o = {};
  for k = 1:randi([0 2])
    if isempty(f{3})
      break
    end
    o = [o, {pick(f{3}), pick(f{4})}];
  end
  if rand() < 0.05 && ~isempty(o)
    o = o(1:end - 1);  % an option without its value
  end
  try
    evalc('f{2}(o);');
    ran = ran + 1;
  catch err
    modules = regexp(err.message, '(volengine|volpaths|mvolengine|mvolpaths|varderiv|linvarfilter|trilpack|trilunpack)\s*:', 'once');
    if isempty(regexp(err.identifier, '^vol:[a-z]+:[a-z_]+$', 'once')) || ~isempty(modules)
      bad{end + 1} = sprintf('%s(%s): [%s] %s', f{1}, strtrim(evalc('disp(o)')), err.identifier, err.message);
    end
  end
end
close all;
% Counts given as integer or single types run as their values.
typed = {@() volsimulate(fit, int8(10), int8(3)), @() volforecast(fit, int8(5)), @() volsimulate(fit, single(10), 2), ...
         @() volroll(y(1:130), 'garch', 'Window', int32(100), 'Progress', false)};
for i = 1:numel(typed)
  try
    typed{i}();
  catch err
    bad{end + 1} = sprintf('%s: %s', func2str(typed{i}), err.message);
  end
end
for i = 1:numel(bad)
  printf('FAIL %s\n', strrep(bad{i}, sprintf('\n'), ' '));
end
printf('%d random calls: %d ran, %d stopped with vol: identifiers, %d otherwise\n', calls, ran, calls - ran - numel(bad), numel(bad));
exit(~isempty(bad));
