% voldist against fGarch's d/p/q functions of its skewed distributions
% (see fgarch_dist.R): each density and quantile to 1e-10 relative, each
% distribution function to 1e-10 absolute (fGarch's loses the far left
% tail: 0 for the GED at -8, where ours, worked in logarithms, is 1e-98).
% fGarch's snig has its density in closed form but its distribution
% function by numerical integration and its quantile by a root finder's
% default tolerance (their errors 3e-8 and 5e-5 against 40-digit
% quadrature, test_dist_tails.m): there the density to 1e-10, the
% distribution function to 1e-7 absolute, and fGarch's quantile where our
% distribution function puts it, within 1e-4 of p.
% The generalised hyperbolic skewed t's density against its definition
% written out in R (its Bessel function, not Octave's): 1e-10 relative.
% Prints the largest differences; fails the run where one is exceeded.
%
%   octave-cli test_fgarch_dist.m <module dir> <fgarch_dist output>
args = argv();
addpath(args{1});
lines = strsplit(strtrim(fileread(args{2})), "\n");
worst = struct('pdf', 0, 'cdf', 0, 'quantile', 0);
worst_nig = worst;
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
  tolerance = 1e-10;
  if strcmp(dist, 'snig')
    if strcmp(what, 'cdf')
      tolerance = 1e-7;
    elseif strcmp(what, 'quantile')
      miss = abs(voldist('cdf', dist, shape, peer) / x - 1);
      tolerance = 1e-4;
    end
    worst_nig.(what) = max(worst_nig.(what), miss);
  else
    worst.(what) = max(worst.(what), miss);
  end
  if ~(miss <= tolerance)
    printf('FAIL %s [%s] %s at %g: ours %.17g, fGarch %.17g\n', dist, num2str(shape), what, x, ours, peer);
    failed = failed + 1;
  end
end
printf('voldist against fGarch, %d values: largest difference pdf %.2g, cdf %.2g (absolute), quantile %.2g\n', ...
       numel(lines), worst.pdf, worst.cdf, worst.quantile);
printf('snig: largest difference pdf %.2g, cdf %.2g (absolute); our cdf at its quantile %.2g from p\n', worst_nig.pdf, worst_nig.cdf, worst_nig.quantile);
exit(failed > 0);
