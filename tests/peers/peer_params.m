function p = peer_params(peer, theta)
% PEER_PARAMS  volfit's estimates in a peer's parameters: the inverse of
%   PEER_TERMS' map for fGarch's models ('fgarch-MODEL-DIST').  For the
%   APARCH family, alpha (1 - g)^d and alpha ((1 + g)^d - (1 - g)^d) back to
%   alpha and g (g = 1 where volfit's alpha is 0, the edge of fGarch's
%   range); complex or not finite where fGarch's parameters cannot express
%   theta.
p = theta(:);
parts = strsplit(peer, '-');
switch parts{2}
  case 'garch'
    return
  case 'gjr'
    d = 2;
  case 'tarch'
    d = 1;
  case 'aparch'
    d = theta(6);
end
if theta(3) == 0
  p(4) = 1;
  p(3) = theta(4) / 2^d;
else
  q = (1 + theta(4) / theta(3))^(1 / d);
  p(4) = (q - 1) / (q + 1);
  p(3) = theta(3) / (1 - p(4))^d;
end
