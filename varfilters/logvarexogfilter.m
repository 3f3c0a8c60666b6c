% LOGVAREXOGFILTER  Exponential variance model with an exogenous series.
%
%   h = logvarexogfilter(e, theta, backcast, p, o, q, m, T, x)
%
%   For t = m+1 .. T (indices from 1, as Octave counts):
%
%     log h(t) = theta(1) + x(t) + sum_i theta(1+i) e(t-i) / h(t-i)
%                + sum_i theta(1+p+i) abs(e(t-i) / h(t-i))
%                + sum_j theta(1+p+o+j) log h(t-j)
%
%   with i = 1 .. p, 1 .. o and j = 1 .. q.  The residual terms divide by
%   the variance itself, not by its root; x(t) enters as it is (put the
%   regressors times their coefficients there).  h(1 .. m) = backcast(1)^2.
%   log and exp are correctly rounded, so every platform gives the same
%   bits.
%
%   Presample.  The first m entries are the presample: put m values in
%   front of your residuals and of x, and ask for T = m + the number of
%   observations.  backcast is a standard deviation: the presample
%   variance is its square.
%
%   Inputs
%     e         residual series, any array
%     theta     [constant; p signed; o absolute; q log-variance coefficients]
%     backcast  presample standard deviation (its first element)
%     p, o, q   lag orders (a negative order counts as 0)
%     m         presample entries, at least p, o and q
%     T         last filtered entry, at most numel(e)
%     x         exogenous term of each step, at least T elements
%
%   Output
%     h         the variances, the shape of e
%
%   Example: the Gaussian log-likelihood with a regressor of coefficient
%   0.1 in the variance
%     e = 0.5 * randn(500, 1);  s = sqrt(mean(e .^ 2));  w = rand(500, 1);
%     h = logvarexogfilter([0; e], [-0.05 -0.01 0.02 0.95], s, 1, 1, 1, 1, 501, [0; 0.1 * w]);
%     loglik = -0.5 * sum(log(2 * pi) + log(h(2:end)) + e .^ 2 ./ h(2:end))
%
%   A small case
%     h = logvarexogfilter([1; -0.5; 0.8; 7], [0.1 -0.2 0.3 0.1 0.9], 0.5, 1, 2, 1, 2, 4, [0; 0; 0.05; -0.1])
%     % h = [0.25; 0.25; 1.35301...; 1.70102...]
