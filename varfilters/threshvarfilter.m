% THRESHVARFILTER  Threshold (asymmetric) variance model from two prepared series.
%
%   h = threshvarfilter(x, y, theta, backcast, p, o, q, m, T)
%
%   h(t) = theta(1) + sum_i theta(1+i) x(t-i) + sum_i theta(1+p+i) y(t-i)
%        + sum_j theta(1+p+o+j) h(t-j), for the 0-based indices t = m .. T-1,
%   with h(0 .. m-1) = backcast(1). Neither series is squared or transformed.
%
%   Inputs
%     x         first series, any M x N array; sizes the output
%     y         second series (threshold term), at least T-1 elements when o >= 1
%     theta     [constant; p coefficients of x; o of y; q of h]
%     backcast  presample value (first element, used unchanged)
%     p, o, q   lag orders (negative counts as 0)
%     m, T      first filtered index (m >= p, o, q) and end of range (T <= numel(x))
%
%   Outputs
%     h         filtered series, the shape of x; entries from max(m, T) are 0
%
%   Example
%     h = threshvarfilter([1; 0.5; 2; 4], [0; 0.5; 0; 4], [0.1 0.2 0.1 0.4 0.5], 0.8, 2, 1, 1, 2, 4)
%     % h = [0.8; 0.8; 0.9; 1.0]
