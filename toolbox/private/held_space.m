function space = held_space(L, n, at, variances)
% The parameter space a parameter held by 'Fix' must lie in (FIX_VALUES),
% over n parameters of which the engine layout L's correlation and nu
% sit at L's places moved by at (and, with variances, its variances at
% L's places): omega above 0, the A's and B's at 0 or above, the dynamic
% correlation's a's, b's and g's in [0, 1] (the a's and b's summing below
% 1), nu above 2.
space = struct('lower', -Inf(n, 1), 'upper', Inf(n, 1), 'open', false(n, 1), 'below', []);
if variances
  space.lower(at + [L.omega, L.A, L.B]) = 0;
  space.open(at + L.omega) = true;
end
if L.setup(3) > 1  % a dynamic correlation
  space.lower(at + L.corr) = 0;
  space.upper(at + L.corr) = 1;
  space.below = at + L.corr(1:sum(L.setup(4:5)));
end
space.lower(at + L.shape) = 2;
space.open(at + L.shape) = true;
end
