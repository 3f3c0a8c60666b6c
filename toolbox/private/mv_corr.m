function out = mv_corr(how, x)
% The constant correlation's two forms: the correlations below the
% diagonal (rho, packed column by column) and the engine's parameters (c:
% the entries below the unit diagonal of a lower-triangular C whose rows,
% scaled to unit length, are R's Cholesky factor).
%   c = mv_corr('c', R)       R a correlation matrix (positive definite)
%   R = mv_corr('R', c)
%   rho = mv_corr('rho', c)   the packed correlations
%   J = mv_corr('jacobian', c) d rho / d c, by central differences

switch how
  case 'c'
    F = chol(x)';                        % lower, rows of unit length
    C = F ./ repmat(diag(F), 1, size(F, 2));
    out = below(C);
  case 'R'
    out = corr_of(x);
  case 'rho'
    out = below(corr_of(x));
  case 'jacobian'
    n = numel(x);
    out = zeros(n, n);
    for k = 1:n
      d = 1e-6 * max(abs(x(k)), 1);
      up = x; up(k) = up(k) + d;
      down = x; down(k) = down(k) - d;
      out(:, k) = (below(corr_of(up)) - below(corr_of(down))) / (2 * d);
    end
end
end

% The entries below the diagonal, column by column: trilpack's column
% without the diagonal's entries.
function v = below(M)
K = size(M, 1);
packed = trilpack(M);
first = cumsum([1, K:-1:2]);             % where each column's diagonal entry sits
keep = true(size(packed));
keep(first) = false;
v = packed(keep);
end

function R = corr_of(c)
K = round((1 + sqrt(1 + 8 * numel(c))) / 2);
diagonal = cumsum([1, K:-1:2]);
packed = zeros(K * (K + 1) / 2, 1);
packed(diagonal) = 1;
rest = true(size(packed));
rest(diagonal) = false;
packed(rest) = c(:);
C = trilunpack(packed);
L = C ./ repmat(sqrt(sum(C .^ 2, 2)), 1, K);
R = L * L';
R(1:K + 1:end) = 1;
end
