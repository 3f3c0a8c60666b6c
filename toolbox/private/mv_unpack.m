function fit = mv_unpack(fit, Rt, u)
% A multivariate fit's estimates as matrices: mu, omega, A and B (K x K x
% P), the correlation R (constant, or the dynamic model's target), a, b,
% with asymmetric news g and the negative parts' target N, and nu; the correlations Rt (K x K x T) from the engine's K x K*T
% blocks, and the standardised residuals u (or, given, u: a copula's
% scores, what its correlation is of).

L = fit.layout;
K = fit.K;
p = fit.params;
fit.mu = p(L.mu);
fit.omega = p(L.omega);
fit.A = zeros(K, K, fit.P);
fit.B = fit.A;
for lag = 1:fit.P
  for j = 1:L.per
    fit.A(L.cell(j, 1), L.cell(j, 2), lag) = p(L.A((lag - 1) * L.per + j));
    fit.B(L.cell(j, 1), L.cell(j, 2), lag) = p(L.B((lag - 1) * L.per + j));
  end
end
e = fit.e;
if ~isempty(fit.mu)
  e = e - repmat(fit.mu', size(e, 1), 1);
end
fit.u = e ./ sqrt(fit.h);
if nargin > 2 && ~isempty(u)
  fit.u = u;
end
if strcmp(fit.correlation, 'constant')
  R = eye(K);
  R(tril(true(K), -1)) = p(L.corr);
  fit.R = R + tril(R, -1)';
  fit.Rt = [];
else
  fit.a = p(L.corr(1:fit.dcc(1)));
  fit.b = p(L.corr(fit.dcc(1) + (1:fit.dcc(2))));
  fit.g = p(L.corr(sum(fit.dcc) + 1:end));
  S = fit.u' * fit.u;
  d = sqrt(diag(S));
  if asymmetric_news(fit)
    n = min(fit.u, 0);
    fit.N = (n' * n) ./ (d * d');
  end
  if isfield(fit, 'target') && strcmp(fit.target, 'centred')
    c = bsxfun(@minus, fit.u, mean(fit.u, 1));
    S = c' * c;
    d = sqrt(diag(S));
  end
  fit.R = S ./ (d * d');
  fit.R(1:K + 1:end) = 1;
  fit.Rt = reshape(Rt, K, K, []);
end
if ~isempty(L.shape)
  fit.nu = p(L.shape);
end
end
