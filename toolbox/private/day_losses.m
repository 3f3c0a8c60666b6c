function d = day_losses(y, v, e, p, h, proxy)
% Each day's losses of the forecasts of returns y (columns): the quantile
% loss of VaR v at level p; with ES e (all below 0; else NaN) the joint
% VaR-ES loss; with variances h ([] for none) QLIKE and the squared error
% against the proxy (QLIKE NaN on days with a proxy of 0).
n = numel(y);
d = struct('quantile', (p - (y < v)) .* (y - v), 'fz0', NaN(n, 1), 'qlike', NaN(n, 1), 'mse', NaN(n, 1));
if ~isempty(e) && all(e < 0)
  d.fz0 = -(y < v) .* (v - y) ./ (p * e) + v ./ e + log(-e) - 1;
end
if ~isempty(h)
  q = proxy ./ h;
  d.qlike = q - log(q) - 1;
  d.qlike(q == 0) = NaN;
  d.mse = (proxy - h) .^ 2;
end
end
