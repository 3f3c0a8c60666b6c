function [upast, Qpast, Qbar] = corr_state(fit, start)
% The dynamic correlation's state for MVOLPATHS: the last news u, the
% last Q matrices and the targets (with asymmetric news [R N]); from the
% unconditional state ('unconditional') no news and Q at its target.
% Empty for the constant correlation.
upast = []; Qpast = []; Qbar = [];
if ~strcmp(fit.correlation, 'dynamic')
  return
end
upast = fit.u(end - fit.dcc(1) + 1:end, :);
Qpast = fit.Q_last;
Qbar = fit.R;
if asymmetric_news(fit)
  Qbar = [fit.R, fit.N];
end
if strcmp(start, 'unconditional')
  upast = zeros(size(upast));
  Qpast = repmat(fit.R, 1, size(Qpast, 2) / fit.K);
end
end
