function ll = mv_loglik(Y, fit)
% MV_LOGLIK  A multivariate fit's log-likelihood written out in m-code from
% the model's definition (an independent check of the engine, and the
% m-code side of the benchmark): the variances' recursion with every
% series' terms, the constant correlation or the DCC recursion from its
% target (with asymmetric news, the negative parts' terms from theirs; on
% the lagged R's and with a centred target where the fit says so; a
% shrunk target as the fit gives it),
% and the normal or t density of unit covariance.
  [T, K] = size(Y);
  e = Y;
  if ~isempty(fit.mu)
    e = Y - repmat(fit.mu', T, 1);
  end
  P = fit.P;
  back = mean(e .^ 2, 1);
  if isfield(fit, 'presample') && ~isempty(fit.presample)
    back = fit.presample(:)';
  end
  x = [repmat(back, P, 1); e .^ 2];
  h = [repmat(back, P, 1); zeros(T, K)];
  for t = P + 1:P + T
    s = fit.omega';
    for L = 1:P
      s = s + x(t - L, :) * fit.A(:, :, L)' + h(t - L, :) * fit.B(:, :, L)';
    end
    h(t, :) = s;
  end
  h = h(P + 1:end, :);
  u = e ./ sqrt(h);
  q = zeros(T, 1);
  logdet = zeros(T, 1);
  if strcmp(fit.correlation, 'constant')
    C = chol(fit.R)';
    w = u / C';
    q = sum(w .^ 2, 2);
    logdet(:) = 2 * sum(log(diag(C)));
  else
    S = u' * u;
    Nscale = sqrt(diag(S) * diag(S)');
    if isfield(fit, 'target') && strcmp(fit.target, 'centred')
      c = u - repmat(mean(u, 1), T, 1);
      S = c' * c;
    end
    Qbar = S ./ sqrt(diag(S) * diag(S)');
    if isfield(fit, 'target') && strcmp(fit.target, 'shrunk')
      Qbar = fit.R;  % given: the fit's shrunk target
    end
    n = min(u, 0);
    g = 0;
    if isfield(fit, 'g') && ~isempty(fit.g)
      g = fit.g;
    end
    Nbar = (n' * n) ./ Nscale;
    on_R = isfield(fit, 'recursion') && strcmp(fit.recursion, 'R');
    Q = Qbar;
    news = Qbar;
    negative = Nbar;
    for t = 1:T
      Q = (1 - fit.a - fit.b) * Qbar - g * Nbar + fit.a * news + g * negative + fit.b * Q;
      d = sqrt(diag(Q));
      C = chol(Q ./ (d * d'))';
      if on_R
        Q = Q ./ (d * d');  % what the next step reads
      end
      w = C \ u(t, :)';
      q(t) = w' * w;
      logdet(t) = 2 * sum(log(diag(C)));
      news = u(t, :)' * u(t, :);
      negative = n(t, :)' * n(t, :);
    end
  end
  if strcmp(fit.dist, 't')
    nu = fit.nu;
    density = gammaln((nu + K) / 2) - gammaln(nu / 2) - K / 2 * log(pi * (nu - 2)) - (nu + K) / 2 * log(1 + q / (nu - 2));
  else
    density = -0.5 * (K * log(2 * pi) + q);
  end
  ll = sum(density - 0.5 * sum(log(h), 2) - 0.5 * logdet);
end
