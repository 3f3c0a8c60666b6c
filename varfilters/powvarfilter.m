% POWVARFILTER  Power-transformed variance model.
%
%   h = powvarfilter(x, y, theta, lambda, nu, [], p, o, q, m, T, backcast)
%
%   For t = m+1 .. T (indices from 1, as Octave counts):
%
%     h(t)^nu = theta(1) + sum_i theta(1+i) x(t-i)^lambda
%                        + sum_i theta(1+p+i) y(t-i)^lambda
%                        + sum_j theta(1+p+o+j) h(t-j)^nu
%
%   with i = 1 .. p, 1 .. o and j = 1 .. q.  The output is the nu-th root:
%   with nu = 2 and lambda = 2 on x = abs(e), h is a standard deviation.
%   h(1 .. m) = backcast(1).  Input 6 is a placeholder ([]), and inputs
%   after the twelfth are ignored; the back-cast value comes last.  The
%   powers are correctly rounded, so every platform gives the same bits
%   (the powers 1, 2 and 1/2 take x, x*x and sqrt(x), which are exact).
%
%   Presample.  The first m entries are the presample: put m values in
%   front of both series (for example abs(e) and abs(e) .* (e < 0)) and ask
%   for T = m + the number of observations.  The presample values of x and
%   y are raised to lambda like the rest.  backcast is the presample value
%   of h on h's own scale (the root), not raised to nu.
%
%   Inputs
%     x, y      the two series, at least T-1 elements each when their order is >= 1
%     theta     [constant; p coefficients of x; o of y; q of h]
%     lambda    power of the series;  nu  power of the filtered values
%     p, o, q   lag orders (a negative order counts as 0)
%     m         presample entries, at least p, o and q
%     T         length of the output (a T x 1 column)
%     backcast  presample value of h (its first element)
%
%   Example: the Gaussian log-likelihood of a power model of the standard
%   deviation with delta = 1.5, zero mean, presample from the sample
%     e = 0.5 * randn(500, 1);  a = abs(e);  s = sqrt(mean(e .^ 2));
%     d = 1.5;  pre = mean(a .^ d) ^ (1 / d);
%     sd = powvarfilter([pre; a], [], [0.02 0.08 0.9], d, d, [], 1, 0, 1, 1, 501, s);
%     loglik = -0.5 * sum(log(2 * pi) + 2 * log(sd(2:end)) + (e ./ sd(2:end)) .^ 2)
%
%   A small case
%     h = powvarfilter([1 2 9], [0 -1 9], [0.1 0.2 0.1 0.6], 2, 2, [], 1, 1, 1, 1, 3, 1)
%     % h = [1; 0.94868...; 1.24096...]
