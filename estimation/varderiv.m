% VARDERIV  Derivatives of the GARCH(p, q) variance series.
%
%   [dOmega, dAlpha, dBeta] = varderiv(beta, p, q, e, h, m, T, backcast)
%
%   dOmega(t)  = 1       + sum_j beta(j) dOmega(t-j)
%   dAlpha(t,k) = e(t-k)^2 + sum_j beta(j) dAlpha(t-j,k)
%   dBeta(t,k)  = h(t-k)   + sum_j beta(j) dBeta(t-j,k),  for the 0-based rows t = m .. T-1.
%   Presample rows hold 1 (dOmega) and backcast(1)^2 (dAlpha, dBeta).
%
%   Inputs
%     beta      q lagged-variance coefficients
%     p, q      orders (>= 0)
%     e         residual column of M rows;  h  the variance series filtered for the same parameters
%     m, T      first computed row (m >= p, q) and end of range (m, T <= M)
%     backcast  presample value
%
%   Outputs
%     dOmega    M x 1;  dAlpha  M x p;  dBeta  M x q
%
%   Example
%     [dO, dA, dB] = varderiv([0.5 0.25], 1, 2, (1:5)', [1 1 2 3 4]', 2, 4, 2)
%     % dO = [1; 1; 1.75; 2.125; 0]
