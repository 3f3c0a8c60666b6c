function s = fit_seal(fit)
% A fit's seal: one number from the fields a forecast or a simulation
% reads (the model, its engine setup, observations, parameters and last
% variance), each weighted by its place.  VOLFIT stores it; a fit whose
% fields were edited since no longer matches it, and is not trusted.

s = sum(double(fit.model)) + (1:numel(fit.setup)) * double(fit.setup(:)) + 1e3 * fit.nobs + ...
    (1:numel(fit.params)) * fit.params(:) + fit.h(end);
end
