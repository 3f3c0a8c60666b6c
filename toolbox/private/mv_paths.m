function [Y, C, EH, EH_se] = mv_paths(fit, T, N, seed, caller, start, X, XV)
% Paths of a multivariate fit of MVOLFIT on from its last observation, or
% with start 'unconditional' from its unconditional state (MVOLPATHS):
% Y T x K x N, C K x K x T x N, EH T x K (closed forms) and its standard
% errors EH_se (0; over each series' own model, see MV_MARGIN_PATHS).
% X, XV: each margin's regressors of the T steps (MV_REGRESSORS), or none.
if nargin < 6
  start = 'last';
end
if nargin < 8
  [X, XV] = deal(repmat({[]}, 1, fit.K));
end
K = fit.K;
if ~isnumeric(seed) || ~isscalar(seed) || seed < 0 || seed ~= round(seed) || seed >= 2 ^ 53
  error(['vol:' caller ':options'], '%s: Seed must be a whole number from 0 to 2^53 - 1.', caller);
end
% The covariances are K x K values a step of a path: at most 2^28 in all.
if T * N * K * K > 2 ^ 28
  error(['vol:' caller ':paths'], ['%s: %d steps x %d paths of %d x %d covariances are more values than a call ', ...
         'simulates (2^28): fewer paths or shorter ones.'], caller, T, N, K, K);
end
if own_margins(fit)
  [Y, C, EH, EH_se] = mv_margin_paths(fit, T, N, seed, caller, start, X, XV);
  return
end

L = fit.layout;
theta = fit.params;
if strcmp(fit.correlation, 'constant')
  theta(L.corr) = mv_corr('c', fit.R);
end
e = fit.e;
if ~isempty(fit.mu)
  e = e - repmat(fit.mu', size(e, 1), 1);
end
P = fit.P;
past = [e(end - P + 1:end, :) .^ 2, fit.h(end - P + 1:end, :)];
[upast, Qpast, Qbar] = corr_state(fit, start);
if strcmp(start, 'unconditional')
  % E h = omega + sum (A + B) E h, where the system is stationary.
  AB = sum(fit.A + fit.B, 3);
  if max(abs(eig(AB))) >= 1
    error(['vol:' caller ':options'], ['%s: the fit''s variances have no unconditional state (the spectral ', ...
           'radius of sum(A + B) is %g, not below 1): start from its last observation.'], caller, max(abs(eig(AB))));
  end
  hbar = (eye(K) - AB) \ fit.omega(:);
  past = repmat(hbar', P, 2);
end
try
  [Y, C, EH] = mvolpaths(L.setup, theta, [T, N, seed], past, upast, Qpast, Qbar);
catch err
  % Too much work or memory, or an interrupt: in the caller's words.
  error(['vol:' caller ':paths'], '%s: %s', caller, regexprep(err.message, '^mvolpaths: ', ''));
end
Y = reshape(Y, T, K, N);
C = reshape(C, K, K, T, N);
EH_se = zeros(size(EH));
end
