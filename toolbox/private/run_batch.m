function results = run_batch(task, series, names, workers, show, label)
% task(y) for each series of a batch, serially or on `workers` processes
% (Octave's parallel package), into a struct array with a result per
% series in their order: each with the series' name (series) and error
% ('' where the task ran; else the reason, with the other fields empty and
% converged false).  NaN before a series' first observation is trimmed; a
% NaN inside it is that series' error.  The same results either way: each
% series' task runs on its own.

n = numel(series);
out = cell(1, n);
if workers > 1
  if exist('OCTAVE_VERSION', 'builtin')
    try
      pkg('load', 'parallel');
    catch
      error(['vol:' label ':parallel'], ['%s: Parallel needs Octave''s parallel package ', ...
            '(Debian: apt-get install octave-parallel).'], label);
    end
  end
  if ~exist('parcellfun')
    error(['vol:' label ':parallel'], '%s: Parallel needs Octave''s parallel package (parcellfun).', label);
  end
  % The parallel package's workers find the function by name: a public
  % one (VOLBATCH's), with the task (which calls only public functions)
  % and a chunk of the series as its arguments; four chunks a worker, so
  % that the package's cost per item is paid a few times only.  Each
  % chunk's results come back in a file of Octave's binary format (the
  % package's own transfer takes longer than a fit).
  m = min(n, 4 * workers);
  edges = round(linspace(0, n, m + 1));
  chunks = arrayfun(@(c) series(edges(c) + 1:edges(c + 1)), 1:m, 'UniformOutput', false);
  files = arrayfun(@(c) [tempname(), '.bin'], 1:m, 'UniformOutput', false);
  done = parcellfun(min(workers, m), @volbatch, repmat({'task'}, 1, m), repmat({task}, 1, m), chunks, files, ...
                    'UniformOutput', false, 'VerboseLevel', double(show), ...
                    'ErrorHandler', @(e, varargin) e.message);
  for c = 1:m
    if exist(files{c}, 'file')
      s = load(files{c});
      delete(files{c});
      out(edges(c) + 1:edges(c + 1)) = s.results;
    else
      [out{edges(c) + 1:edges(c + 1)}] = deal(struct('error', sprintf('the worker failed: %s', done{c})));
    end
  end
else
  p = progress(label, n, show);
  for k = 1:n
    out{k} = batch_item(task, series{k});
    p = progress(p, k);
  end
end
% One struct array: the fields of the results that ran, the failed ones
% empty but for their error.
ok = find(cellfun(@(r) isempty(r.error), out), 1);
if isempty(ok)
  fields = {'error'};
else
  fields = fieldnames(out{ok});
end
for k = 1:n
  r = out{k};
  if ~isempty(r.error)
    r = failed_entry(fields, r.error);
  end
  r.series = names{k};
  results(k) = r;
end
results = reshape(results, size(series));
end
