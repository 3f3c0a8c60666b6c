function smallest = smallest_eigenvalue(fit)
% SMALLEST_EIGENVALUE  The smallest eigenvalue of a multivariate fit's
% correlation matrices: R(t) at every observation of a dynamic model, R of
% a constant one.
  if strcmp(fit.correlation, 'dynamic')
    smallest = Inf;
    for t = 1:size(fit.Rt, 3)
      smallest = min(smallest, min(eig(fit.Rt(:, :, t))));
    end
  else
    smallest = min(eig(fit.R));
  end
end
