% CROSSVARFILTER  Variance recursion of K series with cross-series coefficients.
%
%   H = crossvarfilter(x, omega, A, B, m, K, [], P, [], backcast)
%
%   For the rows t = m+1 .. M and series k = 1 .. K (indices from 1):
%
%     H(t,k) = omega(k) + sum over L = 1..P, l = 1..K of A_L(k,l) x(t-L,l)
%                       + sum over L = 1..P, l = 1..K of B_L(k,l) H(t-L,l)
%
%   A_L(k,l) is A((L-1) K^2 + (k-1) K + l), likewise B: in A reshaped to
%   K x K x P, column k of page L holds the equation of series k.
%   Inputs 7 and 9 are placeholders ([]).
%
%   Presample.  The first m rows are the presample: put m rows in front of
%   the data, one column per series.  Rows 1 .. m of column k hold
%   backcast(k), on the scale of H; x's own first m rows are the data
%   terms' presample values.
%
%   Inputs
%     x         M x N data matrix, one column per series (K <= N)
%     omega     K constants;  A, B  P blocks of K^2 coefficients each
%     m         presample rows, at least P and at most M
%     K, P      number of series and lag order (a negative one counts as 0)
%     backcast  K presample values
%
%   Output
%     H         M x N; columns K+1 .. N are 0
%
%   Example
%     H = crossvarfilter([1 4; 2 5; 3 6], [0.5 1], [0.25 0.5 0.125 0.25], [0.5 0 0 0.25], 1, 2, [], 1, [], [1 2])
%     % H = [1 2; 3.25 2.625; 5.125 3.15625]
