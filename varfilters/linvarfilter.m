% LINVARFILTER  Conditional variance of a linear GARCH(p, q) model.
%
%   h = linvarfilter(e, theta, backcast, p, q, m, T)
%
%   For t = m+1 .. T (indices from 1, as Octave counts):
%
%     h(t) = theta(1) + theta(2) e(t-1)^2 + ... + theta(p+1) e(t-p)^2
%                     + theta(p+2) h(t-1) + ... + theta(p+q+1) h(t-q)
%
%   h(1 .. m) = backcast(1), and entries after T stay 0.
%
%   Presample.  The first m entries are the presample: put m values in
%   front of your residuals, so that e(m+1) is the first observation, and
%   ask for T = m + the number of observations.  The presample squared
%   residuals are the squares of e(1 .. m): for a value b, put sqrt(b)
%   there.  backcast is the presample variance, on the variance scale, used
%   as it is (not squared).
%
%   Inputs
%     e         residual series, any array (read in column order)
%     theta     [constant; p alphas; q betas]
%     backcast  presample variance (its first element)
%     p, q      lag orders (a negative order counts as 0)
%     m         presample entries, at least p and q
%     T         last filtered entry, at most numel(e)
%
%   Output
%     h         the variances, the shape of e
%
%   Example: the Gaussian log-likelihood of a GARCH(1,1) with a constant
%   mean, the presample set to the mean squared residual
%     r = 0.5 * randn(500, 1);
%     e = r - mean(r);  b = mean(e .^ 2);
%     h = linvarfilter([sqrt(b); e], [0.02 0.08 0.9], b, 1, 1, 1, 501);
%     loglik = -0.5 * sum(log(2 * pi) + log(h(2:end)) + e .^ 2 ./ h(2:end))
%
%   A small case: h(3) = 0.05 + 0.1 * 1 + 0.05 * 1 + 0.6 * 0.4 + 0.2 * 0.4
%     h = linvarfilter([1; -1; 2; 0.5; 3], [0.05 0.1 0.05 0.6 0.2], 0.4, 2, 2, 2, 4)
%     % h = [0.4; 0.4; 0.52; 0.892; 0]
%
%   See also VOLFIT, which fits this model (and others) in one call.
