function [VaR, ES, VaR_se, ES_se] = mixture_tail(m, s, dist, shape, alpha)
% VaR and ES of a return that, given each simulated path's past, is
% m + s z (z of the standardised distribution dist), from the paths' m and
% s (rows: horizons, columns: paths): the mixture's own quantile, solving
%   mean over paths of F((x - m) / s) = alpha,
% and its shortfall in the form that does not move with x to first order,
%   ES = x + mean((m - x) F(c) + s G(c)) / alpha,  c = (x - m) / s,
% G(c) = E[z; z < c].  Averaging the distribution function over the paths
% in place of drawing z (conditional Monte Carlo) leaves only the spread
% of the paths' m and s, an order more precise than the sample quantile
% of simulated returns.  The standard errors by the delta method: VaR's
% std(F(c)) / (sqrt(N) g(x)), g the mixture's density; ES's the std of its
% terms / (alpha sqrt(N)).  F, f and G come from a table on a grid uniform
% in asinh(z), fine near 0 and relatively fine far out where heavy tails
% reach (linear in between, G by the trapezoid rule on z f(z): relative
% errors near 1e-5 in the tail).

[H, N] = size(m);
L = numel(alpha);
[VaR, ES, VaR_se, ES_se] = deal(zeros(H, L));
if H == 0
  return
end
% The table: the standardised distribution from its 1e-16 to its
% 1 - 1e-3 quantile (beyond the right end no VaR of a lower tail lies).
ends = asinh(voldist('quantile', dist, shape, [1e-16, 1 - 1e-3]));
u = linspace(ends(1), ends(2), 8001)';
grid = sinh(u);
F = voldist('cdf', dist, shape, grid);
f = voldist('pdf', dist, shape, grid);
zf = grid .* f;
G = grid(1) * F(1) + [0; cumsum((zf(1:end - 1) + zf(2:end)) / 2 .* diff(grid))];
step = u(2) - u(1);
table = @(T, c) at(T, asinh(c), u(1), step, numel(u));
for k = 1:H
  mk = m(k, :);
  sk = s(k, :);
  for l = 1:L
    a = alpha(l);
    % Newton's steps inside a bracket [lo, hi] of the root (a bisection
    % where a step leaves it), from the extremes of the paths' own
    % quantiles at the level, between which the mixture's lies.
    own = mk + sk * voldist('quantile', dist, shape, a);
    lo = min(own);
    hi = max(own);
    x = sort(own);
    x = x(max(1, ceil(a * N)));
    for it = 1:100
      c = (x - mk) ./ sk;
      P = mean(table(F, c)) - a;
      if P > 0
        hi = x;
      else
        lo = x;
      end
      step = P / mean(table(f, c) ./ sk);
      next = x - step;
      if ~(next > lo && next < hi)
        next = (lo + hi) / 2;
      end
      if abs(next - x) <= 1e-12 * max(1, abs(x))
        x = next;
        break
      end
      x = next;
    end
    c = (x - mk) ./ sk;
    Fc = table(F, c);
    terms = (mk - x) .* Fc + sk .* table(G, c);
    VaR(k, l) = x;
    ES(k, l) = x + mean(terms) / a;
    VaR_se(k, l) = std(Fc) / sqrt(N) / mean(table(f, c) ./ sk);
    ES_se(k, l) = std(terms) / sqrt(N) / a;
  end
end
end

% Linear interpolation in a table T on the uniform grid x0 + (0:n-1) step,
% c (here asinh(z)) clipped to the grid.
function v = at(T, c, x0, step, n)
u = min(max((c - x0) / step, 0), n - 1);
i = min(floor(u), n - 2);
w = u - i;
v = reshape(T(i + 1), size(c)) .* (1 - w) + reshape(T(i + 2), size(c)) .* w;
end
