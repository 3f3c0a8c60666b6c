% volfit against the peer packages: for each line of the peers' file (see
% peers.R), our log-likelihood at the peer's estimates, with the peer's
% presample reproduced through volfit's Presample option, equals the
% peer's to 1e-6, and our own optimum is at least the peer's less 1e-6;
% where the peer stopped with an error, our fit converges.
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
addpath(args{1}, fileparts(mfilename('fullpath')));
dem = dlmread(args{2}, ',', 1, 0);
eu = dlmread(args{3}, ',', 1, 1);
lines = strsplit(strtrim(fileread(args{4})), "\n");
failed = 0;
printf('%-5s %-20s %18s %12s %12s %9s %9s\n', 'data', 'peer', 'peer loglik', 'ours there', ...
       'ours - peer', 'peer s', 'ours s');
for k = 1:numel(lines)
  f = strsplit(strtrim(lines{k}));
  name = f{1};
  peer = f{2};
  seconds = str2double(f{3});
  ll = str2double(f{4});
  p = str2double(f(5:end))';
  y = series(name, dem, eu);
  [data, opts, theta] = peer_terms(peer, y, p);
  if isnan(ll)
    % The peer stopped with an error: a finding; ours must converge.
    ours = volfit(data, opts{:}, 'Stationary', false);
    printf('%-5s %-20s %18s %12s %12.9f %9.3f %9.4f  %s\n', name, peer, 'error', '', ours.loglik, seconds, ours.seconds, ours.message);
    if ~ours.converged
      printf('FAIL %s %s: %s\n', name, peer, ours.message);
      failed = failed + 1;
    end
    continue
  end
  there = volfit(data, opts{:}, 'Start', theta, 'Optimise', false, 'Stationary', false);
  ours = volfit(data, opts{:}, 'Stationary', false);
  at = there.loglik - ll;
  gain = ours.loglik - ll;
  printf('%-5s %-20s %18.9f %12.3g %12.3g %9.3f %9.4f  %s\n', name, peer, ll, at, gain, seconds, ours.seconds, ours.message);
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
