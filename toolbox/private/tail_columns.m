function s = tail_columns(levels, x, k)
% A forecast table's VaR and ES columns at each level, the one-period
% return's and the cumulative return's: their headings, or with x (a
% struct with VaR, ES, VaR_cumulative and ES_cumulative, horizons by
% levels) the values of horizon k.
s = '';
for l = 1:numel(levels)
  if nargin < 2
    a = 100 * levels(l);
    s = sprintf('%s %9s %9s %9s %9s', s, sprintf('VaR %g%%', a), sprintf('ES %g%%', a), ...
                sprintf('cVaR %g%%', a), sprintf('cES %g%%', a));
  else
    s = sprintf('%s %9.4g %9.4g %9.4g %9.4g', s, x.VaR(k, l), x.ES(k, l), x.VaR_cumulative(k, l), x.ES_cumulative(k, l));
  end
end
end
