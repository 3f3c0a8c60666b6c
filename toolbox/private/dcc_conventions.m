function options = dcc_conventions(fit)
% A dynamic-correlation fit's conventions as mvolfit's options (none where
% they are the defaults, or the fit was made before they existed).
options = {};
if isfield(fit, 'recursion') && isfield(fit, 'target') && (~strcmpi(fit.recursion, 'Q') || ~strcmp(fit.target, 'uncentred'))
  options = {'Recursion', fit.recursion, 'Target', fit.target};
end
end
