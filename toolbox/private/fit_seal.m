function s = fit_seal(model, setup, nobs, params, h)
% A fit's seal: one number from the fields a forecast or a simulation
% reads (the model, its engine setup, observations, parameters and last
% variance), each weighted by its place.  VOLFIT stores it; a fit whose
% fields were edited since no longer matches it, and is not trusted.
% Fits side by side (nobs a row, params a column each, h their last
% variances as a row) have their seals as a row, each the bits it has
% alone.

s = sum(double(model)) + sum((1:numel(setup)) .* double(setup(:))') + 1e3 * nobs + ...
    sum((1:size(params, 1))' .* params, 1) + h(end, :);
end
