% volfit against the peer packages: for each line of the peers' file (see
% peers.R), our log-likelihood at the peer's estimates, with the peer's
% presample reproduced through volfit's Presample option, equals the
% peer's to 1e-6, and our own optimum is at least the peer's less 1e-6.
% The peers impose no stationarity: neither do these fits.  Prints each
% comparison, and where our optimum is higher, by how much.
%
%   octave-cli test_peers.m <module dir> <dem-gbp-returns.csv> <eu-stock-markets.csv> <peers file>
1;

function y = series(name, dem, eu)
  if strcmp(name, 'dem')
    y = dem;
  else
    y = 100 * diff(log(eu(:, strcmp(name, {'DAX', 'SMI', 'CAC', 'FTSE'}))));
  end
end

args = argv();
addpath(args{1});
dem = dlmread(args{2}, ',', 1, 0);
eu = dlmread(args{3}, ',', 1, 1);
lines = strsplit(strtrim(fileread(args{4})), "\n");
failed = 0;
printf('%-5s %-15s %18s %12s %12s %9s %9s\n', 'data', 'peer', 'peer loglik', 'ours there', ...
       'ours - peer', 'peer s', 'ours s');
for k = 1:numel(lines)
  f = strsplit(strtrim(lines{k}));
  name = f{1};
  peer = f{2};
  seconds = str2double(f{3});
  ll = str2double(f{4});
  p = str2double(f(5:end))';
  y = series(name, dem, eu);
  switch peer
    case 'tseries-garch'
      % Zero mean; the likelihood from the second observation on, the
      % first one's square before it and the mean square as the variance.
      data = y(2:end);
      opts = {'garch', 'Mean', 'zero', 'Presample', [y(1)^2, mean(y .^ 2)]};
      theta = p;
    case 'fgarch-garch'
      data = y;
      opts = {'garch'};
      theta = p;
    case 'fgarch-garch-t'
      data = y;
      opts = {'garch', 'Dist', 't'};
      theta = p;
    case 'fgarch-gjr'
      % (|e| - g e)^2 = (1 - g)^2 e^2 + 4 g e^2 on days of negative e.
      % Before the sample fGarch puts alpha times the mean square M in
      % place of alpha (|e| - g e)^2: in these terms, M as the squared
      % residual and M (2 - g) / 4 as the asymmetric term's, at the peer's
      % g; and M as the variance.
      data = y;
      M = mean((y - p(1)) .^ 2);
      opts = {'gjr', 'Presample', [M, M, M * (2 - p(4)) / 4]};
      theta = [p(1); p(2); p(3) * (1 - p(4))^2; 4 * p(3) * p(4); p(5)];
    case 'fgarch-aparch'
      % (|e| - g e)^d = (1 - g)^d |e|^d + ((1 + g)^d - (1 - g)^d) |e|^d on
      % days of negative e.  Before the sample fGarch puts alpha M in
      % place of the news term and M as sd^d, M the mean square: on the
      % variance scale, M^(2/d) as the squared residual and the variance,
      % and the asymmetric term's share, at the peer's g and d.
      data = y;
      d = p(6);
      lo = (1 - p(4))^d;
      hi = (1 + p(4))^d;
      M = mean((y - p(1)) .^ 2);
      opts = {'aparch', 'Presample', [M, M, M * (1 - lo) / (hi - lo)] .^ (2 / d)};
      theta = [p(1); p(2); p(3) * lo; p(3) * (hi - lo); p(5); d];
  end
  there = volfit(data, opts{:}, 'Start', theta, 'Optimise', false, 'Stationary', false);
  ours = volfit(data, opts{:}, 'Stationary', false);
  at = there.loglik - ll;
  gain = ours.loglik - ll;
  printf('%-5s %-15s %18.9f %12.3g %12.3g %9.3f %9.4f  %s\n', name, peer, ll, at, gain, seconds, ours.seconds, ours.message);
  if ~(abs(at) < 1e-6)
    printf('FAIL %s %s: our log-likelihood at the peer''s estimates differs by %g\n', name, peer, at);
    failed = failed + 1;
  end
  if ~(gain > -1e-6) || ~ours.converged
    printf('FAIL %s %s: our optimum is below the peer''s by %g (%s)\n', name, peer, -gain, ours.message);
    failed = failed + 1;
  end
end
if failed
  exit(1);
end
printf('peers: all %d comparisons agree\n', numel(lines));
