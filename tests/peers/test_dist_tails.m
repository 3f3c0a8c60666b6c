% voldist's quantile, distribution function and expected shortfall far
% into the left tail, against R's distribution functions (quantiles in
% logarithms) and a quadrature of its quantiles for ES (dist_tails.R):
% each within 1e-10 relative down to probability 1e-300.
%
%   octave-cli test_dist_tails.m <module dir> <tails.txt>
1;

args = argv();
addpath(args{1}, fullfile(fileparts(mfilename('fullpath')), '..', 'octave'));
fid = fopen(args{2});
rows = textscan(fid, '%s %f %f %f %f %f');
fclose(fid);
[dist, s1, s2, p, q, es] = rows{:};
worst = struct();
for i = 1:numel(dist)
  shape = [s1(i), s2(i)];
  shape = shape(~isnan(shape));
  got = [voldist('quantile', dist{i}, shape, p(i)), voldist('cdf', dist{i}, shape, q(i)), ...
         voldist('es', dist{i}, shape, p(i))];
  want = [q(i), p(i), es(i)];
  err = abs(got ./ want - 1);
  what = {'quantile', 'cdf', 'es'};
  for k = 1:3
    check(err(k) <= 1e-10, sprintf('%s %s at p = %g: %s %.17g, reference %.17g (relative %.2g)', dist{i}, ...
                                   mat2str(shape), p(i), what{k}, got(k), want(k), err(k)));
  end
  key = sprintf('%s_%s', dist{i}, strrep(strrep(mat2str(shape), '.', '_'), '-', 'm'));
  key = regexprep(key, '[^A-Za-z0-9_]', '');
  if ~isfield(worst, key)
    worst.(key) = zeros(1, 3);
  end
  worst.(key) = max(worst.(key), err);
end
for k = fieldnames(worst)'
  printf('%-16s largest relative errors: quantile %.2g, cdf %.2g, es %.2g\n', k{1}, worst.(k{1}));
end
failed = check();
printf('%d failure(s)\n', failed);
exit(failed > 0);
