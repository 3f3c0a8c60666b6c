function ll = pairs_loglik(u, ab, all_pairs)
% PAIRS_LOGLIK  The composite likelihood of pairs written out from its
% definition: the sum over pairs (k, k + 1, or every pair) of the
% bivariate normal DCC(1,1) likelihood of the two standardised residuals
% u over unit variances (mv_loglik), each pair with its own target;
% -Inf outside a, b >= 0, a + b < 1.
  [T, K] = size(u);
  ll = -Inf;
  if any(ab < 0) || sum(ab) >= 1
    return
  end
  pair = struct('mu', [], 'P', 1, 'omega', [1; 1], 'A', zeros(2), 'B', zeros(2), 'presample', [1; 1], ...
                'correlation', 'dynamic', 'a', ab(1), 'b', ab(2), 'dist', 'normal', 'nu', []);
  ll = 0;
  for i = 1:K - 1
    last = i + 1;
    if all_pairs
      last = K;
    end
    for j = i + 1:last
      ll = ll + mv_loglik(u(:, [i j]), pair);
    end
  end
end
