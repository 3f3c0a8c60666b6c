function fixed = fix_values(fix, names, corr, fn, space)
% The values 'Fix' holds, {'name', value, ...} with the names of a
% fit's names: a vector over names, NaN where a parameter is estimated.
% corr: the constant correlation's entries among names (rho(i,j), held
% all together or not at all: the engine estimates the matrix through its
% Cholesky factor), or [] where the correlation is dynamic; held whole,
% their values are the factor's parameters (MV_CORR).  space: the
% parameter space a held value must lie in, lower and upper (over names,
% the ends excluded where open(i)) and below, the entries whose held
% values must sum below 1 (the dynamic correlation's a's and b's).  fn
% names the function in the messages.
fixed = NaN(numel(names), 1);
if isempty(fix)
  return
end
if ~iscell(fix) || mod(numel(fix), 2) ~= 0
  error(['vol:' fn ':options'], '%s: Fix must be a cell of parameter names and values: {''name'', value, ...}.', fn);
end
for k = 1:2:numel(fix)
  i = [];
  if ischar(fix{k})
    i = find(strcmp(fix{k}, names));
  end
  if isempty(i)
    error(['vol:' fn ':options'], '%s: Fix names no parameter ''%s'' of this model (its parameters: %s).', ...
          fn, num2str(fix{k}), strjoin(names(:)', ', '));
  end
  v = fix{k + 1};
  if ~isnumeric(v) || ~isscalar(v) || ~isreal(v) || ~isfinite(v)
    error(['vol:' fn ':options'], '%s: Fix''s value of %s must be a finite number.', fn, fix{k});
  end
  fixed(i) = double(v);
  if v < space.lower(i) || v > space.upper(i) || (space.open(i) && (v == space.lower(i) || v == space.upper(i)))
    error(['vol:' fn ':options'], '%s: Fix holds %s at %g, outside the parameter space of the model.', fn, fix{k}, v);
  end
end
total = sum(fixed(space.below(isfinite(fixed(space.below)))));
if total >= 1
  error(['vol:' fn ':options'], '%s: Fix holds the dynamic correlation''s a''s and b''s at a sum of %g: it must stay below 1.', ...
        fn, total);
end
if isempty(corr) || all(isnan(fixed(corr)))
  return
end
if any(isnan(fixed(corr)))
  error(['vol:' fn ':options'], ['%s: Fix holds the constant correlation whole or not at all: give every ', ...
         'rho(i,j) (%d of them) or none.'], fn, numel(corr));
end
K = round((1 + sqrt(1 + 8 * numel(corr))) / 2);
R = eye(K);
R(tril(true(K), -1)) = fixed(corr);
R = R + tril(R, -1)';
[~, p] = chol(R);
if p ~= 0 || any(abs(fixed(corr)) >= 1)
  error(['vol:' fn ':options'], '%s: the correlations Fix holds are not a valid correlation matrix (positive definite).', fn);
end
fixed(corr) = mv_corr('c', R);
end

