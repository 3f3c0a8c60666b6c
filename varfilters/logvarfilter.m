% LOGVARFILTER  Exponential (log-variance) model.
%
%   h = logvarfilter(e, theta, backcast, p, o, q, m, T)
%
%   log h(t) = theta(1) + sum_i theta(1+i) e(t-i)/sqrt(h(t-i))
%            + sum_i theta(1+p+i) |e(t-i)/sqrt(h(t-i))| + sum_i theta(1+p+o+i) log h(t-i),
%   for the 0-based indices t = m .. T-1, with h(0 .. m-1) = backcast(1)^2.
%
%   Inputs
%     e         residual series, any M x N array
%     theta     [constant; p signed; o absolute; q log-variance coefficients]
%     backcast  presample value (first element; its square is used)
%     p, o, q   lag orders (negative counts as 0)
%     m, T      first filtered index (m >= p, o, q) and end of range (T <= numel(e))
%
%   Outputs
%     h         variance series, the shape of e; entries from max(m, T) are 0
%
%   Example
%     h = logvarfilter([1; -0.5; 7], [0.1 -0.2 0.3 0.9], 0.5, 1, 1, 1, 1, 3)
%     % h = [0.25; 0.38764...; 0.70372...]
