% LAGRECURSION  Autoregressive series built column by column.
%
%   y = lagrecursion(x, c, p, [])
%
%   For the rows t = p+1 .. M of each column j (indices from 1):
%
%     y(t,j) = x(t,j) + c(1,j) y(t-1,j) + ... + c(p,j) y(t-p,j)
%
%   The first p rows are copied from x: they are the presample, the
%   starting values of each column.  With p <= 0 or p >= rows(x), y = x.
%   Input 4 is a placeholder ([]).
%
%   Inputs
%     x         M x N: p starting values, then the driving terms, in each column
%     c         p x N coefficients (lag 1 in row 1)
%     p         order
%
%   Output
%     y         M x N built series
%
%   Example
%     y = lagrecursion([1 10; 2 0; 3 0; 4 0], [0.5 2], 1, [])
%     % y = [1 10; 2.5 20; 4.25 40; 6.125 80]
