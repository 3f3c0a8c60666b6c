function start = fit_state(fit, origin)
% The state of a fit after observation origin, as VOLPATHS takes it:
% the last observations, residuals and variances up to there (as many as
% any model reads), [y e h] a row each.

first = max(fit.AR + 1, origin - 7);
rows = (first:origin)';
h = fit.h(rows);
start = [fit.y(rows), fit.z(rows) .* sqrt(h), h];
end
