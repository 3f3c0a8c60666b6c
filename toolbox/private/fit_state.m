function start = fit_state(fit, origin)
% The state of a fit after observation origin, as VOLPATHS takes it:
% [y e h] a row each, the observations up to there and, before the first
% of them, as far back as the longest memory among the models (FIGARCH's
% 1,000 lags), the presample values the fit's recursion started from (the
% squared residual and the variance: 'Presample', or by default the mean
% squared residual at the estimates).
longest = 1000;
first = max(fit.AR + 1, origin - longest + 1);
rows = (first:origin)';
h = fit.h(rows);
start = [fit.y(rows), fit.z(rows) .* sqrt(h), h];
pad = longest - numel(rows);
if pad > 0
  given = fit.presample(:)';
  if isempty(given)
    e = fit.z .* sqrt(fit.h);
    given = mean(e(isfinite(e)) .^ 2);
  end
  news = given(1);
  variance = given(min(2, numel(given)));
  start = [repmat([start(1, 1), sqrt(news), variance], pad, 1); start];
end
end
