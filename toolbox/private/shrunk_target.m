function R = shrunk_target(u)
% The analytical nonlinear shrinkage of the uncentred second moments of
% the T x K standardised residuals u (T > K), scaled to unit diagonal: the
% dynamic correlation's 'shrunk' target.  The sample matrix S = u' u / T
% keeps its eigenvectors; each eigenvalue l_i becomes
%   d_i = l_i / ((pi c l_i f(l_i))^2 + (1 - c - pi c l_i Hf(l_i))^2),
% c = K / T, f the eigenvalues' density by the Epanechnikov kernel with
% the bandwidth l_j T^(-1/3) at eigenvalue j, Hf its Hilbert transform in
% closed form (the analytical formula of nonlinear shrinkage, 2020).
[T, K] = size(u);
S = (u' * u) / T;
[V, D] = eig((S + S') / 2);
[l, order] = sort(diag(D));
V = V(:, order);
c = K / T;
H = T ^ (-1 / 3) * repmat(l', K, 1);        % H(i, j): eigenvalue j's bandwidth
x = (repmat(l, 1, K) - repmat(l', K, 1)) ./ H;
f = 3 / (4 * sqrt(5)) * mean(max(1 - x .^ 2 / 5, 0) ./ H, 2);
Hx = -3 / (10 * pi) * x + 3 / (4 * sqrt(5) * pi) * (1 - x .^ 2 / 5) .* log(abs((sqrt(5) - x) ./ (sqrt(5) + x)));
edge = abs(abs(x) - sqrt(5)) < eps;
Hx(edge) = -3 / (10 * pi) * x(edge);      % (the logarithm's term vanishes at the kernel's edge)
Hf = mean(Hx ./ H, 2);
d = l ./ ((pi * c * l .* f) .^ 2 + (1 - c - pi * c * l .* Hf) .^ 2);
Sigma = V * diag(d) * V';
s = sqrt(diag(Sigma));
R = Sigma ./ (s * s');
R = (R + R') / 2;
R(1:K + 1:end) = 1;
end
