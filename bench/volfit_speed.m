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

args = argv();
addpath(args{1});
y = dlmread(args{2}, ',', 1, 0);
runs = str2double(args{4});
peers = textscan(fileread(args{3}), '%s %s %f');
fits = {'garch', {'garch'}; 'garch-t', {'garch', 'Dist', 't', 'Stationary', false}; 'gjr', {'gjr'}; 'aparch', {'aparch'}};
volfit(y);  % loads the functions
lines = {};
for k = 1:size(fits, 1)
  ours = timeit(@() volfit(y, fits{k, 2}{:}), runs);
  which = strcmp(peers{1}, fits{k, 1});
  [fastest, i] = min(peers{3}(which));
  names = peers{2}(which);
  ratio = fastest / ours;
  lines{end + 1} = sprintf('| %s | %.2f | %s %.1f | %.1fx | >= 2x | %s |', fits{k, 1}, 1000 * ours, ...
                           names{i}, 1000 * fastest, ratio, ifelse(ratio >= 2, 'yes', 'no'));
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
