function X = scaled_inv(A)
% The inverse of a matrix whose rows and columns are on the scales of
% different series: rows and columns equilibrated by the diagonal, so
% that a series in other units costs no precision; NaN where the
% equilibrated matrix is singular.
d = 1 ./ sqrt(abs(diag(A)));
d(~isfinite(d)) = 1;
B = A .* (d * d');
if ~(rcond(B) > eps)
  X = NaN(size(A));
  return
end
X = (d * d') .* inv(B);
end
