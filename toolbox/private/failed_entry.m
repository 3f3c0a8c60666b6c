function r = failed_entry(fields, why)
% A batch's entry for a series whose task did not run: the fields of the
% results that ran, empty, but for error (why), message (why) and
% converged (false) where the results have them.
r = cell2struct(cell(numel(fields), 1), fields, 1);
r.error = why;
if isfield(r, 'converged')
  r.converged = false;
end
if isfield(r, 'message')
  r.message = why;
end
end
