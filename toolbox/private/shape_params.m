function shape = shape_params(fit)
% The error distribution's shape parameters among a fit's estimates, in
% their order: those the registry (VOLCODES) names for the fit's
% distribution (none for the normal).
codes = volcodes();
shape = fit.params(ismember(fit.names, codes.shapes{strcmp(fit.dist, codes.dists)}));
end
