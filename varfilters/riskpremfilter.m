% RISKPREMFILTER  Variance-in-mean model: residuals, variances and their sum in one pass.
%
%   [res, h, L] = riskpremfilter(y, [], backcast, theta, omega, lambda, alpha, beta, m, n, p, q, T)
%
%   h(t)   = omega + sum_i alpha(i) u(t-i)^2 + sum_i beta(i) h(t-i)
%   res(t) = y(t) - lambda sqrt(h(t)) - sum_i theta(i) res(t-i)
%   L      = sum of res(t)^2 / h(t), for the 0-based indices t = m .. T-1.
%   Presample: h = backcast^2, res = 0; the lagged squared residuals of the variance
%   equation see backcast in the presample. Input 2 is only counted.
%
%   Inputs
%     y         data series, any M x N array
%     backcast  presample value (first element)
%     theta     n moving-average coefficients
%     omega, lambda  variance constant and volatility-in-mean coefficient
%     alpha, beta    p squared-residual and q lagged-variance coefficients
%     m, n, p, q, T  first filtered index (m >= n, p, q), orders, end of range (T <= numel(y))
%
%   Outputs
%     res, h    residual and variance series, the shape of y;  L  1 x 1 sum
%
%   Example
%     [res, h, L] = riskpremfilter([0.5; 1; -0.2], [], 0.5, 0.4, 0.1, 0.2, 0.3, 0.6, 1, 1, 1, 1, 3)
%     % L = 3.33911...
