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
% 1 - 1e-16 quantile (a path far above or below the quantile sought
% counts 0 or 1 to the 16th digit: the cumulative return's paths reach
% both sides).
ends = asinh(voldist('quantile', dist, shape, [1e-16, 1 - 1e-16]));
u = linspace(ends(1), ends(2), 8001)';
grid = sinh(u);
F = voldist('cdf', dist, shape, grid);
f = voldist('pdf', dist, shape, grid);
zf = grid .* f;
G = grid(1) * F(1) + [0; cumsum((zf(1:end - 1) + zf(2:end)) / 2 .* diff(grid))];
step = u(2) - u(1);
% Every horizon at once (a row each).  Newton's steps inside a bracket
% [lo, hi] of each row's root (a bisection where a step leaves it), from
% the extremes of the paths' own quantiles at the level, between which
% the mixture's lies.
for l = 1:L
  a = alpha(l);
  q = voldist('quantile', dist, shape, a);
  own = m + s * q;
  lo = min(own, [], 2);
  hi = max(own, [], 2);
  x = mean(m, 2) + sqrt(mean(s .^ 2, 2)) * q;  % a start inside [lo, hi]
  x = min(max(x, lo), hi);
  done = ~isfinite(x);
  for it = 1:60
    [i, w] = place(bsxfun(@minus, x, m) ./ s, u(1), step, numel(u));
    P = mean(read(F, i, w), 2) - a;
    above = P > 0;
    hi(above) = x(above);
    lo(~above) = x(~above);
    next = x - P ./ mean(read(f, i, w) ./ s, 2);
    outside = ~(next > lo & next < hi);
    next(outside) = (lo(outside) + hi(outside)) / 2;
    % A row once converged keeps its root: at the root Newton's step can
    % round to 0, which lands on the bracket's edge and would bisect it.
    converged = abs(next - x) <= 1e-8 * max(1, abs(x));
    take = ~done & isfinite(next);
    x(take) = next(take);
    done = done | converged | ~isfinite(next);
    if all(done)
      break
    end
  end
  [i, w] = place(bsxfun(@minus, x, m) ./ s, u(1), step, numel(u));
  Fc = read(F, i, w);
  terms = bsxfun(@minus, m, x) .* Fc + s .* read(G, i, w);
  VaR(:, l) = x;
  ES(:, l) = x + mean(terms, 2) / a;
  VaR_se(:, l) = std(Fc, 0, 2) / sqrt(N) ./ mean(read(f, i, w) ./ s, 2);
  ES_se(:, l) = std(terms, 0, 2) / sqrt(N) / a;
end
end

% Where z falls in the table on the grid x0 + (0:n-1) step in asinh(z):
% the index i of the point below it and the weight w of the one above
% (z clipped to the grid); READ interpolates a table there.
function [i, w] = place(z, x0, step, n)
v = min(max((asinh(z) - x0) / step, 0), n - 1);
i = min(floor(v), n - 2);
w = v - i;
i = i + 1;
end

% The table T between its points i and i + 1, weights 1 - w and w, in the
% shape of i.
function v = read(T, i, w)
v = reshape(T(i), size(i)) .* (1 - w) + reshape(T(i + 1), size(i)) .* w;
end
