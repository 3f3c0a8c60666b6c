function [X, XV] = mv_regressors(fit, X, XV, T, burn, caller)
% Each margin's regressors of the T steps ahead, VOLFORECAST's and
% VOLSIMULATE's 'X' and 'XVar' for a multivariate fit: a cell of K, each
% its margin's T x m values ([] for a margin without), or one T x m
% matrix for every margin that has m of them; each checked against its
% margin's model by FUTURE_REGRESSORS (the first row repeated over the
% burn-in: burn + T rows).  A cell of K, [] for the margins without.
K = fit.K;
if ~own_margins(fit)
  if ~isempty(X) || ~isempty(XV)
    error(['vol:' caller ':regressors'], ['%s: the engine''s GARCH variances have no regressors: X and XVar are for ', ...
           'a fit over Margins whose model cells have them.'], caller);
  end
  [X, XV] = deal(repmat({[]}, 1, K));
  return
end
X = spread(fit, X, K, 'X', caller);
XV = spread(fit, XV, K, 'XVar', caller);
names = {'X', 'XVar'};
where = {'mean', 'log-variance'};
for k = 1:K
  m = [size(fit.first(k).X, 2), size(fit.first(k).XVar, 2)];
  given = [~isempty(X{k}), ~isempty(XV{k})];
  j = find(m > 0 & ~given, 1);
  if ~isempty(j)
    error(['vol:' caller ':regressors'], ['%s: series %d''s margin has %d regressor(s) in its %s: give their future ', ...
           'values with ''%s'', a cell of %d (%d rows of %d for this series, [] for a series without) or one ', ...
           'matrix for every series that has them.'], caller, k, m(j), where{j}, names{j}, K, T, m(j));
  end
  try
    [X{k}, XV{k}] = future_regressors(fit.first(k), X{k}, XV{k}, T, burn, caller);
  catch err
    error(err.identifier, '%s: series %d''s margin: %s', caller, k, regexprep(err.message, ['^' caller ': '], ''));
  end
end
end

% A cell of K from the option's value: its own cell, or one matrix for
% every margin that has regressors there.
function c = spread(fit, v, K, option, caller)
c = repmat({[]}, 1, K);
if isempty(v)
  return
end
if iscell(v) && numel(v) == K
  c = v(:)';
elseif isnumeric(v)
  field = 'X';
  if strcmp(option, 'XVar')
    field = 'XVar';
  end
  for k = 1:K
    if size(fit.first(k).(field), 2) > 0
      c{k} = v;
    end
  end
else
  error(['vol:' caller ':regressors'], ['%s: %s for a multivariate fit is a cell of %d matrices, one per series ', ...
         '([] for a series without), or one matrix for every series that has them.'], caller, option, K);
end
end
