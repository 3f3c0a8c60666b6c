function v = count_of(value, top, caller, rule)
% An option that is a whole number from 0 to top, as a double; anything
% else stops the caller with the rule it breaks ('Seed must be ...').
if ~isnumeric(value) || ~isscalar(value) || ~(value >= 0) || value ~= round(value) || value > top
  error(['vol:' caller ':options'], '%s: %s.', caller, rule);
end
v = double(value);
end
