% RISKPREMFILTER  Variance-in-mean model: residuals, variances and their sum in one pass.
%
%   [res, h, L] = riskpremfilter(y, [], backcast, theta, omega, lambda, alpha, beta, m, n, p, q, T)
%
%   For t = m+1 .. T (indices from 1, as Octave counts):
%
%     h(t)   = omega + sum_i alpha(i) u(t-i)^2 + sum_j beta(j) h(t-j)
%     res(t) = y(t) - lambda sqrt(h(t)) - sum_k theta(k) res(t-k)
%     L      = sum over t of res(t)^2 / h(t)
%
%   with i = 1 .. p, j = 1 .. q and k = 1 .. n: a moving-average mean with
%   the conditional standard deviation in it.  u equals res from m+1 on.
%   Input 2 is a placeholder ([]).
%
%   Presample.  The first m entries are the presample: put m values in
%   front of your data and ask for T = m + the number of observations.
%   There res = 0, h = backcast^2 (backcast is a standard deviation), and
%   the squared residuals the variance equation sees are backcast^2.
%
%   Inputs
%     y              data series, any array
%     backcast       presample standard deviation (its first element)
%     theta          n moving-average coefficients
%     omega, lambda  variance constant and volatility-in-mean coefficient
%     alpha, beta    p squared-residual and q lagged-variance coefficients
%     m              presample entries, at least n, p and q
%     n, p, q        orders (a negative order counts as 0)
%     T              last filtered entry, at most numel(y)
%
%   Outputs
%     res, h    residuals and variances, the shape of y;  L  the sum
%
%   Example: the Gaussian log-likelihood of a GARCH-M(1,1) with an MA(1)
%     y = 0.5 * randn(500, 1);  s = std(y);
%     [res, h, L] = riskpremfilter([0; y], [], s, 0.1, 0.02, 0.05, 0.08, 0.9, 1, 1, 1, 1, 501);
%     loglik = -0.5 * (500 * log(2 * pi) + sum(log(h(2:end))) + L)
%
%   A small case
%     [res, h, L] = riskpremfilter([0.5; 1; -0.2], [], 0.5, 0.4, 0.1, 0.2, 0.3, 0.6, 1, 1, 1, 1, 3)
%     % L = 3.33911...
