% The size of volbacktest's tests: N hit sequences under the null (returns
% from our generator's normal draws against their true alpha-quantile and
% expected shortfall, so that violations are independent Bernoulli(alpha)
% days), each tested at 5%, for a few lengths and levels: the share
% rejected by each test, with the Monte Carlo (or bootstrap) p-values (R
% replicates) and the asymptotic ones.  Prints a markdown table; binomial
% standard errors in brackets.
%
%   octave-cli backtest_size.m <module dir> <N> <R>
args = argv();
addpath(args{1}, fileparts(mfilename('fullpath')));
N = str2double(args{2});
R = str2double(args{3});
designs = [250 0.01; 1000 0.01; 250 0.05; 1000 0.05];
tests = {'pof', 'ind', 'cc', 'tuff', 'duration', 'dq', 'es'};
started = tic;
printf('%d null sequences a design, %d Monte Carlo replicates; rejections at 5%%\n\n', N, R);
printf('| days | alpha | p-values | pof | ind | cc | tuff | duration | dq | es |\n|---|---|---|---|---|---|---|---|---|---|\n');
for d = 1:size(designs, 1)
  n = designs(d, 1);
  alpha = designs(d, 2);
  q = -sqrt(2) * erfcinv(2 * alpha);
  es = -exp(-q ^ 2 / 2) / sqrt(2 * pi) / alpha;
  draws = volsimulate(struct('model', 'garch', 'params', [0 1 0 0]), n, N, 'Start', 'unconditional', 'Burn', 0, 'Seed', d);
  [mc, asym] = deal(NaN(N, numel(tests)));
  for s = 1:N
    bt = volbacktest(draws.z(:, s), q * ones(n, 1), alpha, 'ES', es * ones(n, 1), 'MonteCarlo', R, 'Seed', 1000 * d + s);
    for k = 1:numel(tests)
      t = bt.(tests{k});
      mc(s, k) = t.pvalue;
      if isfield(t, 'pvalue_asymptotic')
        asym(s, k) = t.pvalue_asymptotic;
      else
        asym(s, k) = t.pvalue;
      end
    end
  end
  for kind = {'Monte Carlo', 'asymptotic'}
    P = mc;
    if strcmp(kind{1}, 'asymptotic')
      P = asym;
    end
    printf('| %d | %g | %s |%s\n', n, alpha, kind{1}, rejection_cells(P, 0.05));
  end
end
printf('\n(tuff counts the sequences with a violation, the duration and ES tests those with two or more; %.0f s)\n', toc(started));
