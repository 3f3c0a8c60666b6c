function s = fit_seal(model, setup, nobs, params, h)
% A fit's seal: one number from the fields a forecast or a simulation
% reads (the model, its engine setup, observations, parameters and last
% variance), each weighted by its place.  VOLFIT stores it; a fit whose
% fields were edited since no longer matches it, and is not trusted.

s = sum(double(model)) + (1:numel(setup)) * double(setup(:)) + 1e3 * nobs + (1:numel(params)) * params(:) + h(end);
end
