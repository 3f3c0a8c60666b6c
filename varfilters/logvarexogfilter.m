% LOGVAREXOGFILTER  Exponential variance model with an exogenous series.
%
%   h = logvarexogfilter(e, theta, backcast, p, o, q, m, T, x)
%
%   log h(t) = theta(1) + x(t) + sum_i theta(1+i) e(t-i)/h(t-i)
%            + sum_i theta(1+p+i) |e(t-i)/h(t-i)| + sum_i theta(1+p+o+i) log h(t-i),
%   for the 0-based indices t = m .. T-1, with h(0 .. m-1) = backcast(1)^2.
%   The residual terms divide by the variance itself, not by its root.
%
%   Inputs
%     e         residual series, any M x N array
%     theta     [constant; p signed; o absolute; q log-variance coefficients]
%     backcast  presample value (first element; its square is used)
%     p, o, q   lag orders (negative counts as 0)
%     m, T      first filtered index (m >= p, o, q) and end of range (T <= numel(e))
%     x         exogenous series, at least T elements
%
%   Outputs
%     h         variance series, the shape of e; entries from max(m, T) are 0
%
%   Example
%     h = logvarexogfilter([1; -0.5; 0.8; 7], [0.1 -0.2 0.3 0.1 0.9], 0.5, 1, 2, 1, 2, 4, [0; 0; 0.05; -0.1])
%     % h = [0.25; 0.25; 1.35301...; 1.70102...]
