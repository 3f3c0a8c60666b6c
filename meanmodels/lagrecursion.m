% LAGRECURSION  Autoregressive series built column by column.
%
%   y = lagrecursion(x, c, p, [])
%
%   y(t,j) = x(t,j) + sum_k c(k,j) y(t-k,j) for the rows t > p of each column j;
%   the first p rows are copied. With p <= 0 or p >= rows(x), y = x. Input 4 is not used.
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
