function shape = shape_params(fit)
% The error distribution's shape parameters among a fit's estimates (nu,
% and skew for the skewed t; none for the normal), in their order.
shape = fit.params(ismember(fit.names, {'nu', 'skew'}));
end
