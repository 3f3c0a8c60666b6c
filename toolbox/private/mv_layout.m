function L = mv_layout(K, P, spillover, correlation, mn, dist, mean, asymmetric)
% The parameter vector of a multivariate model as MVOLENGINE orders it:
% the index of each block, each parameter's name, and the engine's setup
% (its maxeval, optimise and hessian entries left 0 for the caller).
%   correlation 'constant' or 'dynamic', mn = [m n], dist 'normal' or
%   't', mean 'constant' or 'zero' (an ARMA mean reaches the engine as
%   residuals: 'zero'); asymmetric: the dynamic correlation's news
%   asymmetric (its g's after the b's; default false).
if nargin < 8
  asymmetric = false;
end

has_mu = double(strcmp(mean, 'constant'));
has_nu = double(strcmp(dist, 't'));
per = K;
if spillover
  per = K * K;
end
if strcmp(correlation, 'constant')
  ncorr = K * (K - 1) / 2;
else
  ncorr = sum(mn) + asymmetric * mn(1);
end
L.K = K;
L.mean = mean;
L.per = per;
L.mu = 1:K * has_mu;
L.omega = K * has_mu + (1:K);
L.A = L.omega(end) + (1:P * per);
L.B = L.A(end) + (1:P * per);
L.corr = L.B(end) + (1:ncorr);
L.shape = L.B(end) + ncorr + (1:has_nu);
L.n = L.B(end) + ncorr + has_nu;
% (row, column) of each entry of a lag block: with spillovers the
% engine's layout (row k holds series k's equation), else the diagonal.
if spillover
  [col, row] = meshgrid(1:K, 1:K);
  row = row'; col = col';
  L.cell = [row(:), col(:)];
else
  L.cell = [(1:K)', (1:K)'];
end
names = cell(L.n, 1);
for k = 1:numel(L.mu)
  names{L.mu(k)} = sprintf('mu(%d)', k);
end
for k = 1:K
  names{L.omega(k)} = sprintf('omega(%d)', k);
end
for lag = 1:P
  for j = 1:per
    names{L.A((lag - 1) * per + j)} = sprintf('A%d(%d,%d)', lag, L.cell(j, 1), L.cell(j, 2));
    names{L.B((lag - 1) * per + j)} = sprintf('B%d(%d,%d)', lag, L.cell(j, 1), L.cell(j, 2));
  end
end
if strcmp(correlation, 'constant')
  [i, j] = lower_pairs(K);
  for p = 1:ncorr
    names{L.corr(p)} = sprintf('rho(%d,%d)', i(p), j(p));
  end
else
  for p = 1:mn(1)
    names{L.corr(p)} = sprintf('a%d', p);
  end
  for p = 1:mn(2)
    names{L.corr(mn(1) + p)} = sprintf('b%d', p);
  end
  for p = 1:mn(1) * asymmetric
    names{L.corr(sum(mn) + p)} = sprintf('g%d', p);
  end
end
if strcmp(dist, 't')
  names{L.shape} = 'nu';
end
L.names = names;
corr_code = 1 + strcmp(correlation, 'dynamic') + asymmetric;
% (the dynamic correlation's conventions, entries 11 and 12, the caller's:
% on the lagged Q's, the uncentred target)
L.setup = [P, double(spillover), corr_code, mn(1), mn(2), 1 + strcmp(dist, 't'), 1 + ~has_mu, 0, 0, 0, 0, 0];
end

% The pairs below the diagonal, column by column (as trilpack packs).
function [i, j] = lower_pairs(K)
[jj, ii] = meshgrid(1:K, 1:K);
keep = ii > jj;
i = ii(keep);
j = jj(keep);
end
