function [data, opts, theta] = peer_terms(peer, y, p)
% PEER_TERMS  A peer's fit in volfit's terms.
%   [data, opts, theta] = peer_terms(peer, y, p): for the peer's model on
%   the series y and its estimates p (in the peer's order), the data the
%   peer's likelihood covers, volfit's options for the same model with the
%   peer's presample, and the estimates in volfit's parameters, so that
%   volfit(data, opts{:}, 'Start', theta, 'Optimise', false) evaluates the
%   peer's likelihood.  peer: 'tseries-garch' (tseries' garch), or
%   'fgarch-MODEL-DIST' (fGarch's garchFit) with MODEL 'garch', 'gjr'
%   (fGarch's APARCH with delta fixed at 2), 'tarch' (delta fixed at 1) or
%   'aparch' (delta estimated), and DIST 'normal', 't', 'ged', 'snorm',
%   'sstd', 'sged' (fGarch's skew xi before its shape nu) or 'snig'
%   (its skew rho before its shape zeta).  With p
%   empty (the peer stopped with an error), volfit's options for the model
%   with its own presample.
if strcmp(peer, 'tseries-garch')
  % Zero mean; the likelihood from the second observation on, the first
  % one's square before it and the mean square as the variance.
  data = y(2:end);
  opts = {'garch', 'Mean', 'zero', 'Presample', [y(1)^2, mean(y .^ 2)]};
  theta = p(:);
  return
end
parts = strsplit(peer, '-');
model = parts{2};
dist = parts{3};
data = y;
p = p(:);
if numel(p) > 1 && any(strcmp(dist, {'sstd', 'sged', 'snig'}))
  p([end - 1, end]) = p([end, end - 1]);  % volfit's shape before its skew
end
if strcmp(model, 'garch') || isempty(p)
  % fGarch's presample is the mean square at its mu: volfit's default.
  % Without estimates (the peer stopped with an error), the model alone.
  opts = {model, 'Dist', dist};
  theta = p;
  return
end
% (|e| - g e)^d = (1 - g)^d |e|^d + ((1 + g)^d - (1 - g)^d) |e|^d on days
% of negative e.  Before the sample fGarch puts alpha M in place of the
% news term and M as sd^d, M the mean square at its mu: on the variance
% scale, M^(2/d) as the squared residual and the variance, and the
% asymmetric term's share, at the peer's g and d.
switch model
  case 'gjr'
    d = 2;
    rest = p(6:end);
  case 'tarch'
    d = 1;
    rest = p(6:end);
  case 'aparch'
    d = p(6);
    rest = p(6:end);
end
lo = (1 - p(4))^d;
hi = (1 + p(4))^d;
M = mean((y - p(1)) .^ 2);
opts = {model, 'Dist', dist, 'Presample', [M, M, M * (1 - lo) / (hi - lo)] .^ (2 / d)};
theta = [p(1); p(2); p(3) * lo; p(3) * (hi - lo); p(5); rest];
