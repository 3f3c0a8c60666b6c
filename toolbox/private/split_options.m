function [rest, taken] = split_options(o, names)
% Name-value options o split by name (names in lower case, the options'
% names matched whatever their case): rest without the ones named, taken
% those, {name, value, ...} in the order given.
at = find(ismember(lower(o(1:2:end)), names));
at = sort([2 * at - 1, 2 * at]);
taken = o(at);
rest = o;
rest(at) = [];
end
