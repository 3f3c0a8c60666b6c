% LINVARFILTER  Conditional variance of a linear GARCH(p, q) model.
%
%   h = linvarfilter(e, theta, backcast, p, q, m, T)
%
%   Filters h(t) = theta(1) + theta(2:p+1) . e(t-1:-1:t-p).^2
%                + theta(p+2:p+q+1) . h(t-1:-1:t-q)
%   for the 0-based indices t = m .. T-1, with h(0 .. m-1) = backcast(1).
%
%   Inputs
%     e         residual series, any M x N array (read in column order)
%     theta     [constant; p alphas; q betas]
%     backcast  presample value (first element used, not squared)
%     p, q      lag orders (negative counts as 0)
%     m         first filtered index (m >= p, m >= q)
%     T         end of the filtered range (exclusive, T <= numel(e))
%
%   Output
%     h         variance series, the shape of e; entries from max(m, T) are 0
%
%   Example
%     e = [1; -1; 2; 0.5; 3];
%     h = linvarfilter(e, [0.05 0.1 0.05 0.6 0.2], 0.4, 2, 2, 2, 4)
%     % h = [0.4; 0.4; 0.52; 0.892; 0]
