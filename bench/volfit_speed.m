% volfit's time per fit on the DEM/GBP returns, with both kinds of standard
% errors, beside the peers' times measured in the same run, and 1,000
% rolling re-fits of a GARCH(1,1) on 1,000-observation windows.  Writes a
% Markdown table.
%
%   octave-cli volfit_speed.m <module dir> <dem-gbp-returns.csv> <peers' times> <runs> [table.md]
1;

function s = timeit(fn, reps)
  t = zeros(reps, 1);
  for k = 1:reps
    tic;
    fn();
    t(k) = toc;
  end
  s = median(t);
end

function compiled_fit(y, setup)
  % What volfit asks of the engine: estimates, both covariance matrices,
  % the variances and standardised residuals.
  [params, info, V, Vr, h, z] = volengine(y, setup, [], [], [], [], []);
end

function line = row(label, ours, peers, model, goal)
  % A table row: our time beside the fastest peer's on the same model,
  % or none where no peer fits it.
  which = strcmp(peers{1}, model);
  if ~any(which)
    line = sprintf('| %s | %.2f | none | | >= %dx | |', label, 1000 * ours, goal);
    return
  end
  [fastest, i] = min(peers{3}(which));
  names = peers{2}(which);
  ratio = fastest / ours;
  line = sprintf('| %s | %.2f | %s %.2f | %.1fx | >= %dx | %s |', label, 1000 * ours, names{i}, 1000 * fastest, ...
                 ratio, goal, ifelse(ratio >= goal, 'yes', 'no'));
end

args = argv();
addpath(args{1});
y = dlmread(args{2}, ',', 1, 0);
runs = str2double(args{4});
peers = textscan(fileread(args{3}), '%s %s %f');
% Each row: its label, volfit's options, the peers' model, the goal (how
% many times faster).  The GARCH(1,1) rows: volfit with its default
% constant mean; with the zero mean tseries fits; and the compiled fit
% alone (volengine, both covariance matrices, without volfit's m-code).
fits = {'garch', {'garch'}, 'garch', 4; 'garch, zero mean', {'garch', 'Mean', 'zero'}, 'garch', 4; ...
        'garch-t', {'garch', 'Dist', 't', 'Stationary', false}, 'garch-t', 2; 'gjr', {'gjr'}, 'gjr', 2; ...
        'gjr-t', {'gjr', 'Dist', 't'}, 'gjr-t', 2; 'egarch', {'egarch'}, 'egarch', 2; 'aparch', {'aparch'}, 'aparch', 2};
f = volfit(y);  % loads the functions
setup = f.setup;
lines = {};
for k = 1:size(fits, 1)
  ours = timeit(@() volfit(y, fits{k, 2}{:}), runs);
  lines{end + 1} = row(fits{k, 1}, ours, peers, fits{k, 3}, fits{k, 4});
  if k == 1
    engine = timeit(@() compiled_fit(y, setup), runs);
    lines{end + 1} = row('garch, compiled fit alone', engine, peers, 'garch', 4);
  end
end
% Rolling re-fits: 1,000 windows of 1,000 observations, each from the
% engine's own starting values.
W = 1000;
n = min(1000, numel(y) - W + 1);
starts = mod(0:999, n) + 1;
tic;
for k = 1:1000
  f = volfit(y(starts(k):starts(k) + W - 1));
end
rolling = toc;
text = sprintf(['| model (DEM/GBP, T = 1974) | volfit ms | fastest peer ms | volfit faster by | goal | met |\n' ...
                '|---|---|---|---|---|---|\n%s\n\n| rolling re-fits | seconds | goal | met |\n|---|---|---|---|\n' ...
                '| 1,000 GARCH(1,1) fits on 1,000-observation windows | %.2f | <= 2 | %s |\n'], ...
               strjoin(lines, "\n"), rolling, ifelse(rolling <= 2, 'yes', 'no'));
printf('%s', text);
if numel(args) >= 5
  f = fopen(args{5}, 'w');
  fprintf(f, '%s', text);
  fclose(f);
end
