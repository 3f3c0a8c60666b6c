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
  % A fit's fields must agree with one another, and with the seal VOLFIT
  % gave them: one edited by hand is not trusted.
  if ~fields_agree(arg) || isfield(arg, 'seal') && ~isequal(arg.seal, fit_seal(arg.model, arg.setup, arg.nobs, arg.params, arg.h))
    error(['vol:' caller ':model'], ['%s: the fit''s fields disagree with one another (its model, engine setup, ', ...
           'observations, parameters and variances): give the result of volfit unchanged, or a model by its ', ...
           'name and params.'], caller);
  end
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
try
  m = volfit(probe, model, opts{:}, 'Start', arg.params, 'Optimise', false);
catch err
  % In the caller's words: the model as given is what was wrong.
  why = regexprep(err.message, '^volfit: ', '');
  why = strrep(why, 'the likelihood is not defined at the starting values', ...
               'the likelihood is not defined at the model''s parameters (outside the model''s space)');
  why = strrep(why, 'Start must', 'params must');
  error(['vol:' caller ':model'], '%s: %s', caller, why);
end
m.y = [];
m.h = [];
m.z = [];
m.nobs = 0;
m.is_fit = false;
end

% Whether a fit's model, engine setup, observations, parameters and
% variances agree with one another.
function ok = fields_agree(arg)
ok = false;
if ~all(isfield(arg, {'model', 'nobs', 'names', 'h', 'AR', 'params'})) || ~ischar(arg.model) || ...
   ~isnumeric(arg.setup) || ~isnumeric(arg.AR) || ~isscalar(arg.AR)
  return
end
codes = volcodes();
if numel(arg.setup) < codes.setup.variance
  return
end
v = find(codes.model_codes == arg.setup(codes.setup.variance), 1);
ok = ~isempty(v) && strcmp(arg.model, codes.models{v}) && isequal(arg.nobs, numel(arg.y)) && ...
     numel(arg.params) == numel(arg.names) && numel(arg.h) == numel(arg.y);  % the first AR days' h and z are NaN
end
