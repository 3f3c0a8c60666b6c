% volfit's time per fit on the five models of the accuracy benchmark
% (GARCH(1,1), GJR-t, EGARCH, APARCH, GARCH-M on the DEM/GBP returns), this
% tree's modules and toolbox against another build's, each round running
% both in turn, each in an Octave process of its own; the fastest of
% 5 x 40 fits a round, the best of the rounds.  Every field of the results
% that both builds give must be the same to the bit (the time aside).
% Writes a Markdown table.
%
%   octave-cli volfit_against.m <this build> <other build> <returns.csv> <rounds> <other's name> <table.md>
1;

function [t, fits] = time_build(dir, data, scratch)
  % One Octave on one build: each model's fastest time and its fit.
  out = [tempname(), '.mat'];
  code = sprintf(['addpath(''%s''); y = dlmread(''%s'', '','', 1, 0); models = %s; ', ...
                  't = zeros(1, numel(models)); fits = cell(1, numel(models)); ', ...
                  'for m = 1:numel(models), fits{m} = volfit(y, models{m}{:}); best = Inf; ', ...
                  'for r = 1:5, tic; for k = 1:40, volfit(y, models{m}{:}); end; best = min(best, toc / 40); end; ', ...
                  't(m) = best; end; save(''-binary'', ''%s'', ''t'', ''fits'');'], dir, data, models_text(), out);
  status = system(sprintf('octave-cli --no-gui --norc --no-history --eval "%s"', code));
  if status ~= 0
    error('the run on %s failed', dir);
  end
  s = load(out);
  delete(out);
  t = s.t;
  fits = s.fits;
end

function ok = alike(a, b, label)
  % The fields both builds give (a later build may add some), the time aside.
  common = setdiff(intersect(fieldnames(a), fieldnames(b)), {'seconds'});
  ok = true;
  for f = common'
    if ~isequaln(a.(f{1}), b.(f{1}))
      printf('%s: %s differs\n', label, f{1});
      ok = false;
    end
  end
end

function s = models_text()
  s = ['{{''garch''}, {''gjr'', ''Dist'', ''t''}, {''egarch''}, {''aparch''}, {''garch-m''}}'];
end

args = argv();
[here, other, data] = deal(args{1:3});
rounds = str2double(args{4});
name = args{5};
labels = {'GARCH(1,1)', 'GJR-t', 'EGARCH', 'APARCH', 'GARCH-M'};
ours = Inf(1, 5);
theirs = Inf(1, 5);
same = true(1, 5);
for r = 1:rounds
  [t, a] = time_build(other, data);
  theirs = min(theirs, t);
  [t, b] = time_build(here, data);
  ours = min(ours, t);
  for m = 1:5
    same(m) = same(m) && alike(a{m}, b{m}, labels{m});
  end
end
lines = {sprintf('| model | %s (ms) | this build (ms) | ratio | same bits |', name), '|---|---|---|---|---|'};
for m = 1:5
  lines{end + 1} = sprintf('| %s | %.3f | %.3f | %.2f | %s |', labels{m}, 1e3 * theirs(m), 1e3 * ours(m), ...
                           ours(m) / theirs(m), ifelse(same(m), 'yes', 'NO'));
end
printf('%s\n', lines{:});
f = fopen(args{6}, 'w');
fprintf(f, '%s\n', lines{:});
fclose(f);
exit(~all(same));
