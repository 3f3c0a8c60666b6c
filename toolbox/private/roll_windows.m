function [rows, params, failed, failed_message, ends, last] = roll_windows(origins, w, every, type, show, widths, fit_with, forecast)
% The rolling loop of VOLROLL: the origins in blocks of every, each
% block's window (the w observations up to its first origin, or all of them
% with type 'expanding') fitted by fit_with(first, t0, start), from the
% last good fit's estimates and, where that fails (an error, or no
% convergence), from the fitting function's own start ([]); a window
% whose fits fail keeps the last good fit, and is listed in failed with
% why.  forecast(fit, first, block) gives the block's forecasts, a struct
% of a row per origin of block; rows gathers them (each field n x its
% columns, NaN where no fit forecast; widths.(field) the columns where
% none did).  params holds each window's
% estimates (a row each), ends the windows' last observations.
n = numel(origins);
for name = fieldnames(widths)'
  rows.(name{1}) = NaN(n, widths.(name{1}));
end
ends = origins(1:every:end);
params = [];
failed = zeros(0, 1);
failed_message = {};
last = [];
p = progress('volroll', numel(ends), show);
for b = 1:numel(ends)
  t0 = ends(b);
  first = 1;
  if strcmp(type, 'moving')
    first = t0 - w + 1;
  end
  [fit, why] = fit_window(@(start) fit_with(first, t0, start), last);
  if isempty(fit)
    failed(end + 1, 1) = t0;
    failed_message{end + 1, 1} = why;
  else
    last = fit;
  end
  if ~isempty(last)
    if isempty(params)
      params = NaN(numel(ends), numel(last.params));
    end
    params(b, :) = last.params';
    block = find(origins >= t0 & origins < t0 + every);
    out = forecast(last, first, block);
    for name = fieldnames(out)'
      if size(rows.(name{1}), 2) ~= size(out.(name{1}), 2)  % sized by the first forecast
        rows.(name{1}) = NaN(n, size(out.(name{1}), 2));
      end
      rows.(name{1})(block, :) = out.(name{1});
    end
  end
  p = progress(p, b);
end
end

% A window's fit, from the last estimates and again from the fitting
% function's own start where that fails; empty (and why) where both fail.
function [fit, why] = fit_window(fit_with, last)
fit = [];
why = '';
starts = {[]};
if ~isempty(last)
  starts = {last.params, []};
end
for s = 1:numel(starts)
  try
    f = fit_with(starts{s});
    if f.converged
      fit = f;
      return
    end
    why = f.message;
  catch err
    why = err.message;
  end
end
end
