function shape = shape_params(fit)
% The error distribution's shape parameters among a fit's estimates, in
% their order: those the registry (VOLCODES) names for the fit's
% distribution (none for the normal), which VOLFIT puts last.
codes = volcodes();
k = numel(codes.shapes{strcmp(fit.dist, codes.dists)});
shape = fit.params(end - k + 1:end);
end
