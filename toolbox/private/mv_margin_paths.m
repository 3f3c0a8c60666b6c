function [Y, C, EH, EH_se] = mv_margin_paths(fit, T, N, seed, caller, start, Xr, XVr)
% Paths of a multivariate fit of MVOLFIT over each series' own VOLFIT
% model ('Margins', or a copula), as MV_PATHS gives them: the
% correlation's paths of the scores x (MVOLPATHS, every variance held at
% 1: x normal or t with the day's correlation), each margin's shocks from
% them (z = x, or through the copula, z = F_k^-1(G(x)), G the copula's
% margin's distribution function and F_k the margin's), and each margin's
% recursion driven by its shocks (VOLSIMULATE), from the fit's last state
% or the unconditional one.  Y T x K x N, C K x K x T x N (the
% covariances sqrt(h_i h_j) R_ij), EH T x K (each margin's E h: its
% closed form where it has one, else the paths' mean, whose standard
% error is EH_se; 0 for a closed form).  Xr, XVr: each margin's regressors
% of the T steps ([] for one without).

K = fit.K;
L = fit.layout;
theta = [ones(K, 1); zeros(2 * K, 1); fit.params([L.corr, L.shape])];
corr = 3 * K + (1:numel(L.corr));
if strcmp(fit.correlation, 'constant')
  theta(corr) = mv_corr('c', fit.R);
end
past = ones(1, 2 * K);
[upast, Qpast, Qbar] = corr_state(fit, start);
try
  [X, R] = mvolpaths(L.setup, theta, [T, N, seed], past, upast, Qpast, Qbar);
catch err
  error(['vol:' caller ':paths'], '%s: %s', caller, regexprep(err.message, '^mvolpaths: ', ''));
end
X = reshape(X, T, K, N);
R = reshape(R, K, K, T, N);
Y = zeros(T, K, N);
h = Y;
EH = zeros(T, K);
EH_se = EH;
from = {'Start', 'last'};
if strcmp(start, 'unconditional')
  from = {'Start', 'unconditional', 'Burn', 0};
end
for k = 1:K
  f = fit.first(k);
  x = reshape(X(:, k, :), T, N);
  z = x;
  if ~strcmp(fit.copula, 'none') && ~(strcmp(fit.copula, 'gaussian') && strcmp(f.dist, 'normal'))
    p = voldist('cdf', fit.dist, fit.nu, x);
    z = voldist('quantile', f.dist, shape_params(f), min(max(p, realmin), 1 - eps / 2));
  end
  try
    given = {};
    if ~isempty(Xr{k})
      given = {'X', Xr{k}};
    end
    if ~isempty(XVr{k})
      given = [given, {'XVar', XVr{k}}];
    end
    s = volsimulate(f, T, N, from{:}, 'Shocks', z, 'Seed', seed, given{:});
  catch err
    error(['vol:' caller ':paths'], '%s: series %d''s margin: %s', caller, k, regexprep(err.message, '^volsimulate: ', ''));
  end
  Y(:, k, :) = reshape(s.y, T, 1, N);
  h(:, k, :) = reshape(s.h, T, 1, N);
  EH(:, k) = mean(s.h, 2);
  EH_se(:, k) = std(s.h, 0, 2) / sqrt(N);
  if ~isempty(s.expected_h)
    EH(:, k) = s.expected_h;
    EH_se(:, k) = 0;
  end
end
% The covariances: each path's sqrt(h_i h_j) R_ij.
C = R;
for t = 1:T
  v = sqrt(reshape(h(t, :, :), K, 1, N));
  C(:, :, t, :) = reshape(R(:, :, t, :), K, K, N) .* bsxfun(@times, v, reshape(v, 1, K, N));
end
end
