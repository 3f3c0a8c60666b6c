function bt = roll_backtest(y, VaR, ES, variance, levels, dist, shapes, quantiles)
% VOLBACKTEST of a rolling run's one-day forecasts, on the days forecast
% (variance not NaN), with each day's law (dist, its shapes a row a day,
% and where given its quantiles at the levels likewise; none given, the
% tests that need no law);
% a backtest that refuses them (a VaR above most returns) leaves the
% forecasts in place, says why, and gives [].
bt = [];
ok = ~isnan(variance);
if ~any(ok)
  return
end
law = {};
if nargin > 5
  law = {'Distribution', {dist, shapes(ok, :)}};
end
if nargin > 7
  law{2}{3} = quantiles(ok, :);
end
try
  bt = volbacktest(y(ok), VaR(ok, :), levels, 'ES', ES(ok, :), 'Volatility', sqrt(variance(ok)), law{:});
catch err
  warning('vol:volroll:backtest', 'volroll: no backtest of the forecasts: %s', regexprep(err.message, '^volbacktest: ', ''));
end
end
