function v = flag_of(value, name, caller)
% An option that is true or false (a logical or a number, not NaN), as a
% logical; anything else stops the caller with its name.
if ~(islogical(value) || isnumeric(value)) || ~isscalar(value) || isnan(value)
  error(['vol:' caller ':options'], '%s: %s must be true or false.', caller, name);
end
v = logical(value);
end
