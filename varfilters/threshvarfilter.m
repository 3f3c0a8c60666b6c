% THRESHVARFILTER  Threshold (asymmetric) variance model from two prepared series.
%
%   h = threshvarfilter(x, y, theta, backcast, p, o, q, m, T)
%
%   For t = m+1 .. T (indices from 1, as Octave counts):
%
%     h(t) = theta(1) + theta(2) x(t-1) + ... + theta(p+1) x(t-p)
%                     + theta(p+2) y(t-1) + ... + theta(p+o+1) y(t-o)
%                     + theta(p+o+2) h(t-1) + ... + theta(p+o+q+1) h(t-q)
%
%   h(1 .. m) = backcast(1), and entries after T stay 0.  The series are
%   used as given: prepare them.  For the GJR model x = e.^2 and
%   y = e.^2 .* (e < 0); for the threshold model of the standard deviation
%   x = abs(e), y = abs(e) .* (e < 0), and h is then the standard deviation.
%
%   Presample.  The first m entries are the presample: put m values in
%   front of both series, so that x(m+1) and y(m+1) belong to the first
%   observation, and ask for T = m + the number of observations.  Those m
%   values are the series' values before the sample, on the series' own
%   scale (squared residuals for the GJR model).  backcast is the presample
%   value of h, on h's scale (a variance, or a standard deviation), used as
%   it is.
%
%   Inputs
%     x         first series, any array; the output has its shape
%     y         second series, at least T-1 elements when o >= 1
%     theta     [constant; p coefficients of x; o of y; q of h]
%     backcast  presample value of h (its first element)
%     p, o, q   lag orders (a negative order counts as 0)
%     m         presample entries, at least p, o and q
%     T         last filtered entry, at most numel(x)
%
%   Output
%     h         the filtered series, the shape of x
%
%   Example: the Gaussian log-likelihood of a GJR(1,1,1) with zero mean,
%   each presample value the series' mean
%     e = 0.5 * randn(500, 1);  x = e .^ 2;  y = x .* (e < 0);
%     h = threshvarfilter([mean(x); x], [mean(y); y], [0.02 0.04 0.08 0.88], mean(x), 1, 1, 1, 1, 501);
%     loglik = -0.5 * sum(log(2 * pi) + log(h(2:end)) + x ./ h(2:end))
%
%   A small case
%     h = threshvarfilter([1; 0.5; 2; 4], [0; 0.5; 0; 4], [0.1 0.2 0.1 0.4 0.5], 0.8, 2, 1, 1, 2, 4)
%     % h = [0.8; 0.8; 0.9; 1.0]
%
%   See also VOLFIT, which fits the GJR and threshold models in one call.
