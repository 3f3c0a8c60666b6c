% Whether this tree's volfit gives the same bits as another build's on a
% table of fits: each model with each distribution and mean on the DEM/GBP
% returns, and on the first Dow series, with orders, presample values,
% a fixed power, regressors and held parameters besides.  Every field of
% the results both builds give must be the same to the bit (the time
% aside); a fit that fails must fail with the same message.
%
%   octave-cli volfit_bits.m <this build> <other build> <examples/data>
1;

function cases = fit_table(dem, dow)
  cases = {};
  for m = {'garch', 'gjr', 'tarch', 'egarch', 'aparch', 'garch-m'}
    for d = {'normal', 't', 'ged', 'skewt'}
      means = {'constant', 'zero', 'arma'};
      if strcmp(m{1}, 'garch-m')
        means = {'constant', 'zero'};
      end
      for mu = means
        cases{end + 1} = {dem, m{1}, 'Dist', d{1}, 'Mean', mu{1}};
      end
    end
    cases{end + 1} = {dow, m{1}};
    cases{end + 1} = {dow, m{1}, 'Dist', 't'};
  end
  x = [0; diff(dem)];
  cases = [cases, {{dem, 'garch', 'P', 2, 'Q', 2}, {dem, 'gjr', 'P', 2, 'O', 1, 'Q', 1, 'Dist', 't'}, ...
                   {dem, 'garch', 'Presample', 0.2}, {dem, 'garch', 'Presample', [0.2 0.3], 'Dist', 't'}, ...
                   {dem, 'aparch', 'Delta', 1.5}, {dem, 'aparch', 'Delta', 0.8}, {dem(1:400), 'aparch', 'Delta', 0.6, 'Dist', 't'}, ...
                   {dem, 'garch', 'X', x}, {dem, 'egarch', 'XVar', abs(x)}, ...
                   {dem, 'garch', 'Fix', {'alpha1', 0.1}}, {dem, 'garch', 'Mean', 'arma', 'AR', 2, 'MA', 0}, ...
                   {dem, 'garch-m', 'MA', 1}, {dem, 'garch', 'Scores', true}, {dem, 'garch', 'Dist', 't', 'Scores', true}, ...
                   {dem, 'garch', 'MaxEval', 5}, {dem(1:30), 'garch'}, {dem, 'garch', 'Optimise', false, 'Start', [0 0.01 0.1 0.85]}}];
end

function fits = run_build(dir, data, label)
  % One Octave on one build: every fit of the table, or its error.
  out = [tempname(), '.mat'];
  here = fileparts(mfilename('fullpath'));
  code = sprintf(['addpath(''%s''); addpath(''%s''); fit_table_only = true; source(''%s''); ', ...
                  'dem = dlmread(''%s/dem-gbp-returns.csv'', '','', 1, 0); dow = dlmread(''%s/dow29-returns.csv'', '',''); ', ...
                  'cases = fit_table(dem, dow(:, 1)); fits = cell(1, numel(cases)); ', ...
                  'for k = 1:numel(cases), try, fits{k} = volfit(cases{k}{:}); catch err, fits{k} = err.message; end, end; ', ...
                  'save(''-binary'', ''%s'', ''fits'');'], dir, here, [mfilename('fullpath'), '.m'], data, data, out);
  if system(sprintf('octave-cli --no-gui --norc --no-history --eval "%s"', code)) ~= 0
    error('the run on %s failed', label);
  end
  s = load(out);
  delete(out);
  fits = s.fits;
end

if ~exist('fit_table_only', 'var')
  args = argv();
  [here, other, data] = deal(args{1:3});
  a = run_build(other, data, 'the other build');
  b = run_build(here, data, 'this build');
  differ = 0;
  for k = 1:numel(a)
    if ischar(a{k}) || ischar(b{k})
      same = isequal(a{k}, b{k});
    else
      common = setdiff(intersect(fieldnames(a{k}), fieldnames(b{k})), {'seconds'});
      same = true;
      for f = common'
        same = same && isequaln(a{k}.(f{1}), b{k}.(f{1}));
      end
    end
    if ~same
      differ = differ + 1;
      printf('fit %d differs\n', k);
    end
  end
  printf('%d fits, %d differ\n', numel(a), differ);
  exit(differ > 0);
end
