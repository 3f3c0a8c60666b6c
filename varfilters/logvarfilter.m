% LOGVARFILTER  Exponential (log-variance) model.
%
%   h = logvarfilter(e, theta, backcast, p, o, q, m, T)
%
%   For t = m+1 .. T (indices from 1, as Octave counts), with
%   z(t) = e(t) / sqrt(h(t)):
%
%     log h(t) = theta(1) + sum_i theta(1+i) z(t-i)
%                         + sum_i theta(1+p+i) abs(z(t-i))
%                         + sum_j theta(1+p+o+j) log h(t-j)
%
%   with i = 1 .. p, 1 .. o and j = 1 .. q.  The abs(z) terms are not
%   centred: subtract theta(1+p+i) * sqrt(2 / pi) from the constant to
%   centre them for normal errors.  h(1 .. m) = backcast(1)^2.  log and
%   exp are correctly rounded, so every platform gives the same bits.
%
%   Presample.  The first m entries are the presample: put m values in
%   front of your residuals and ask for T = m + the number of
%   observations.  backcast is a standard deviation: the presample
%   variance is its square.  The presample residuals are used as given,
%   standardised by that variance.
%
%   Inputs
%     e         residual series, any array
%     theta     [constant; p signed; o absolute; q log-variance coefficients]
%     backcast  presample standard deviation (its first element)
%     p, o, q   lag orders (a negative order counts as 0)
%     m         presample entries, at least p, o and q
%     T         last filtered entry, at most numel(e)
%
%   Output
%     h         the variances, the shape of e
%
%   Example: the Gaussian log-likelihood of an EGARCH(1,1,1), presample
%   residual 0 and standard deviation from the sample
%     e = 0.5 * randn(500, 1);  s = sqrt(mean(e .^ 2));
%     h = logvarfilter([0; e], [-0.05 -0.05 0.1 0.95], s, 1, 1, 1, 1, 501);
%     loglik = -0.5 * sum(log(2 * pi) + log(h(2:end)) + e .^ 2 ./ h(2:end))
%
%   A small case
%     h = logvarfilter([1; -0.5; 7], [0.1 -0.2 0.3 0.9], 0.5, 1, 1, 1, 1, 3)
%     % h = [0.25; 0.38764...; 0.70372...]
