% voldist against fGarch's d/p/q functions of its skewed distributions
% (see fgarch_dist.R): each density and quantile to 1e-10 relative, each
% distribution function to 1e-10 absolute (fGarch's loses the far left
% tail: 0 for the GED at -8, where ours, worked in logarithms, is 1e-98).
% Prints the largest differences; fails the run where one is exceeded.
%
%   octave-cli test_fgarch_dist.m <module dir> <fgarch_dist output>
args = argv();
addpath(args{1});
lines = strsplit(strtrim(fileread(args{2})), "\n");
worst = struct('pdf', 0, 'cdf', 0, 'quantile', 0);
failed = 0;
for k = 1:numel(lines)
  f = strsplit(strtrim(lines{k}));
  dist = f{1};
  what = f{end - 2};
  shape = str2double(f(2:end - 3));
  x = str2double(f{end - 1});
  peer = str2double(f{end});
  ours = voldist(what, dist, shape, x);
  miss = abs(ours - peer) / max([abs(peer), strcmp(what, 'cdf'), realmin]);
  worst.(what) = max(worst.(what), miss);
  if ~(miss <= 1e-10)
    printf('FAIL %s [%s] %s at %g: ours %.17g, fGarch %.17g\n', dist, num2str(shape), what, x, ours, peer);
    failed = failed + 1;
  end
end
printf('voldist against fGarch, %d values: largest difference pdf %.2g, cdf %.2g (absolute), quantile %.2g\n', ...
       numel(lines), worst.pdf, worst.cdf, worst.quantile);
exit(failed > 0);
