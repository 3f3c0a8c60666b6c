function m = model_of(arg, caller)
% A fit of VOLFIT, or a model given by its parameters (a struct with its name and
% its parameters in VOLFIT's order, and optionally dist, mean, P, O, Q,
% AR, MA and delta as VOLFIT's options name them), as a struct with the
% fields of a fit: a given model is evaluated at its parameters on a
% short series for its names, engine setup and moments (its y, h and z
% are empty).  is_fit says which it was.

if ~isstruct(arg) || ~isscalar(arg) || ~isfield(arg, 'params')
  error(['vol:' caller ':model'], '%s: the model must be a fit of volfit or a struct with the model''s name and params.', caller);
end
if isfield(arg, 'setup') && isfield(arg, 'y')
  m = arg;
  m.is_fit = true;
  return
end
fields = {'dist', 'Dist'; 'mean', 'Mean'; 'P', 'P'; 'O', 'O'; 'Q', 'Q'; 'AR', 'AR'; 'MA', 'MA'; 'delta', 'Delta'};
opts = {};
for k = 1:size(fields, 1)
  if isfield(arg, fields{k, 1}) && ~isempty(arg.(fields{k, 1}))
    opts = [opts, fields(k, 2), {arg.(fields{k, 1})}];
  end
end
model = 'garch';
if isfield(arg, 'model')
  model = arg.model;
end
% Any series serves: the model is evaluated there, not fitted.
probe = 0.01 * sin((1:64)');
m = volfit(probe, model, opts{:}, 'Start', arg.params, 'Optimise', false);
m.y = [];
m.h = [];
m.z = [];
m.nobs = 0;
m.is_fit = false;
end
