% VARDERIV  Derivatives of the GARCH(p, q) variance series.
%
%   [dOmega, dAlpha, dBeta] = varderiv(beta, p, q, e, h, m, T, backcast)
%
%   For t = m+1 .. T (indices from 1, as Octave counts), the derivatives
%   of h(t) of LINVARFILTER with respect to omega, alpha(k) and beta(k):
%
%     dOmega(t)   = 1        + sum_j beta(j) dOmega(t-j)
%     dAlpha(t,k) = e(t-k)^2 + sum_j beta(j) dAlpha(t-j,k)
%     dBeta(t,k)  = h(t-k)   + sum_j beta(j) dBeta(t-j,k)
%
%   Presample.  Rows 1 .. m are the presample: dOmega holds 1 there and
%   dAlpha and dBeta hold backcast(1)^2.  For a presample variance that
%   does not depend on the parameters, give backcast = 0 and take the
%   presample's 1 out of dOmega again (dOmega(t) - beta^(t-1) for q = 1).
%
%   Inputs
%     beta      q lagged-variance coefficients
%     p, q      orders (not negative)
%     e         residual column of M rows, with the presample in front;
%     h         the variances filtered at the same parameters (LINVARFILTER)
%     m         presample rows, at least p and q
%     T         last computed row, at most M
%     backcast  presample value
%
%   Outputs
%     dOmega    M x 1;  dAlpha  M x p;  dBeta  M x q
%
%   Example
%     [dO, dA, dB] = varderiv([0.5 0.25], 1, 2, (1:5)', [1 1 2 3 4]', 2, 4, 2)
%     % dO = [1; 1; 1.75; 2.125; 0]
