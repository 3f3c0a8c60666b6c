function theta = dcc_start(E, L, theta, mn, presample, target)
% The dynamic correlation's start: the best of a few persistences and
% news weights (each a value of the likelihood), the weights spread
% evenly over the lags.  Beyond 20 series without spillovers they are
% ranked on 20 of the series, spread over them (a value costs T K^3 / 6:
% on 200 series of 2,500 days 2 s, on 20 of them a thousandth of it), and
% the correlation's parameters climbed there from the best: the full
% climb starts near its end (on 200 series 10 evaluations, not 32).  A
% given target (the shrunk one) is the series' kept rows and columns.
if nargin < 6
  target = [];
end
K = L.K;
keep = 1:K;
Ls = L;
sub = theta;
pre = presample;
if K > 20 && L.per == K
  keep = unique(round(linspace(1, K, 20)));
  dists = {'normal', 't'};
  P = L.setup(1);
  Ls = mv_layout(numel(keep), P, false, 'dynamic', mn, dists{L.setup(6)}, L.mean, L.setup(3) == 3);
  Ls.setup(11:12) = L.setup(11:12);
  sub = zeros(Ls.n, 1);
  sub(Ls.mu) = theta(L.mu(keep(1:numel(Ls.mu))));
  sub(Ls.omega) = theta(L.omega(keep));
  for lag = 1:P
    sub(Ls.A((lag - 1) * Ls.per + (1:numel(keep)))) = theta(L.A((lag - 1) * L.per + keep));
    sub(Ls.B((lag - 1) * Ls.per + (1:numel(keep)))) = theta(L.B((lag - 1) * L.per + keep));
  end
  sub(Ls.shape) = theta(L.shape);
  if ~isempty(pre)
    pre = pre(keep);
  end
  if ~isempty(target)
    target = target(keep, keep);
  end
end
setup = Ls.setup;
setup(8:10) = [1, 0, 0];
best = -Inf;
candidate = sub;
for ab = [0.01 0.97; 0.02 0.95; 0.05 0.9; 0.1 0.8]'
  % (asymmetric news from none)
  candidate(Ls.corr) = [ab(1) * ones(mn(1), 1) / mn(1); ab(2) * ones(mn(2), 1) / mn(2); zeros(numel(Ls.corr) - sum(mn), 1)];
  [~, info] = mvolengine(E(:, keep), setup, candidate, zeros(Ls.n, 1), pre, target);
  if info(1) > best
    best = info(1);
    theta(L.corr) = candidate(Ls.corr);
    sub = candidate;
  end
end
if numel(keep) < K
  free = zeros(Ls.n, 1);
  free(Ls.corr) = 1;
  setup(8:9) = [1000, 1];
  climbed = mvolengine(E(:, keep), setup, sub, free, pre, target);
  theta(L.corr) = climbed(Ls.corr);
end
end
