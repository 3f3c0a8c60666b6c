% CROSSVARFILTER  Variance recursion of K series with cross-series coefficients.
%
%   H = crossvarfilter(x, omega, A, B, m, K, [], P, [], backcast)
%
%   H(t,k) = omega(k) + sum_{L,l} A_L(k,l) x(t-L,l) + sum_{L,l} B_L(k,l) H(t-L,l),
%   for the 0-based rows t = m .. M-1 and series k = 0 .. K-1. A_L(k,l) is element
%   (L-1) K^2 + k K + l of A (likewise B): column k of each K x K block holds the
%   equation of series k. Rows 0 .. m-1 of column k hold backcast(k+1). Inputs 7 and 9
%   are not used.
%
%   Inputs
%     x         M x N data matrix, one column per series (K <= N)
%     omega     K constants;  A, B  P blocks of K^2 coefficients each
%     m, K, P   first computed row (P <= m <= M), number of series, lag order
%     backcast  K presample values
%
%   Outputs
%     H         M x N; columns K .. N-1 are 0
%
%   Example
%     H = crossvarfilter([1 4; 2 5; 3 6], [0.5 1], [0.25 0.5 0.125 0.25], [0.5 0 0 0.25], 1, 2, [], 1, [], [1 2])
%     % H = [1 2; 3.25 2.625; 5.125 3.15625]
