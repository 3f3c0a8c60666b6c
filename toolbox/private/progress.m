function p = progress(p, done, show)
% Progress of a long run, a line every few seconds once it has run for two:
% done, the rate and the time left.
%   p = progress(label, total, show)   starts (show false: silent)
%   p = progress(p, done)              reports, at most every 5 s, and at the end

if ischar(p)
  p = struct('label', p, 'total', done, 'show', logical(show), 'started', tic, 'last', 0, 'printed', false);
  return
end
if ~p.show
  return
end
t = toc(p.started);
if (t >= 2 && t - p.last >= 5) || (done == p.total && p.printed)
  rate = done / t;
  left = (p.total - done) / max(rate, eps);
  fprintf('%s: %d of %d done, %.3g a second, %s left\n', p.label, done, p.total, rate, clock_time(left));
  p.last = t;
  p.printed = true;
end
end

function s = clock_time(seconds)
if seconds < 60
  s = sprintf('%.0f s', seconds);
elseif seconds < 3600
  s = sprintf('%d min %02.0f s', floor(seconds / 60), mod(seconds, 60));
else
  s = sprintf('%d h %02d min', floor(seconds / 3600), floor(mod(seconds, 3600) / 60));
end
end
