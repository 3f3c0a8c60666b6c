function s = names_list(names, conj)
% 'a', 'b' and 'c' from {'a', 'b', 'c'}, with conj before the last: the
% registry's lists (VOLCODES) in the sentences of refusals.
s = sprintf('''%s'', ', names{1:end - 1});
s = sprintf('%s %s ''%s''', s(1:end - 2), conj, names{end});
end
