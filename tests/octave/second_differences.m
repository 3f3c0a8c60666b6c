function H = second_differences(L, q0)
% SECOND_DIFFERENCES  The Hessian of L at the row vector q0 by central
% differences, steps of 1e-4 relative (1e-6 near 0).
n = numel(q0);
step = 1e-4 * max(abs(q0), 1e-2);
I = eye(n);
H = zeros(n);
for i = 1:n
  for j = 1:n
    [u, v] = deal(step(i) * I(i, :), step(j) * I(j, :));
    H(i, j) = (L(q0 + u + v) - L(q0 + u - v) - L(q0 - u + v) + L(q0 - u - v)) / (4 * step(i) * step(j));
  end
end
end
