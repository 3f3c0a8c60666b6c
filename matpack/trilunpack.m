% TRILUNPACK  Unpack a column into a lower-triangular matrix.
%
%   B = trilunpack(v)
%
%   Fills the lower triangle of an n x n matrix, diagonal included, column by column
%   from v; the upper triangle is 0. n is the largest order with n(n+1)/2 <= numel(v).
%
%   Inputs
%     v         column vector (at most 268435455 entries)
%
%   Output
%     B         n x n lower-triangular matrix
%
%   Example
%     B = trilunpack([1; 4; 7; 5; 8; 9])
%     % B = [1 0 0; 4 5 0; 7 8 9]
