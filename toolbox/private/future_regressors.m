function [X, XV] = future_regressors(fit, X, XV, T, burn, caller)
% The regressors of the T steps ahead, checked against the model's, with
% the first row repeated over the burn-in: burn + T rows each.

X = take(X, size(fit.X, 2), 'X', 'mean', T, burn, caller);
XV = take(XV, size(fit.XVar, 2), 'XVar', 'log-variance', T, burn, caller);
end

function X = take(X, k, option, where, T, burn, caller)
if k == 0
  if ~isempty(X)
    error(['vol:' caller ':regressors'], '%s: the model has no regressors in the %s: %s is not an option here.', caller, where, option);
  end
  X = [];
  return
end
if isempty(X)
  error(['vol:' caller ':regressors'], '%s: the model has %d regressor(s) in the %s: give their future values with ''%s'' (%d rows).', ...
        caller, k, where, option, T);
end
if ~isnumeric(X) || size(X, 1) ~= T || size(X, 2) ~= k || any(~isfinite(X(:)))
  error(['vol:' caller ':regressors'], '%s: %s must be a %d x %d matrix of finite values.', caller, option, T, k);
end
X = double([repmat(X(1, :), burn, 1); X]);
end
