% TRILPACK  Pack the lower triangle of a square matrix into a column.
%
%   v = trilpack(A)
%
%   Copies the lower triangle of A, diagonal included, column by column into v,
%   which has n(n+1)/2 entries for an n x n matrix (n <= 46340).
%
%   Inputs
%     A         square matrix
%
%   Output
%     v         n(n+1)/2 x 1 column
%
%   Example
%     v = trilpack([1 2 3; 4 5 6; 7 8 9])
%     % v = [1; 4; 7; 5; 8; 9]
