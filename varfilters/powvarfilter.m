% POWVARFILTER  Power-transformed variance model.
%
%   h = powvarfilter(x, y, theta, lambda, nu, [], p, o, q, m, T, backcast)
%
%   h(t)^nu = theta(1) + sum_i theta(1+i) x(t-i)^lambda + sum_i theta(1+p+i) y(t-i)^lambda
%           + sum_j theta(1+p+o+j) h(t-j)^nu, for the 0-based indices t = m .. T-1,
%   with h(0 .. m-1) = backcast(1). Input 6 is not used; inputs after the twelfth are ignored.
%
%   Inputs
%     x, y      the two series, at least T-1 elements each when their order is >= 1
%     theta     [constant; p coefficients of x; o of y; q of h]
%     lambda    power of the series;  nu  power of the filtered values
%     p, o, q   lag orders (negative counts as 0)
%     m, T      first filtered index (0 <= m <= T, m >= p, o, q) and length of the output
%     backcast  presample value, on the scale of h
%
%   Output
%     h         T x 1 column
%
%   Example
%     h = powvarfilter([1 2 9], [0 -1 9], [0.1 0.2 0.1 0.6], 2, 2, [], 1, 1, 1, 1, 3, 1)
%     % h = [1; 0.94868...; 1.24096...]
