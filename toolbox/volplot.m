function h = volplot(fit, varargin)
% VOLPLOT  Plot a fitted volatility model.
%
%   volplot(fit)
%   volplot(fit, 'File', name)
%   handle = volplot(...)
%
%   Draws three panels: the returns with two conditional standard
%   deviations on either side of the mean, the conditional volatility
%   sqrt(h), and the standardised residuals with lines at +-2.58 (the
%   normal's 1% and 99% quantiles).
%   With 'File', the figure is also written to that file (its type from
%   the extension, as print takes it) and stays invisible.
%
%   Example
%     fit = volfit(0.5 * randn(1000, 1));
%     volplot(fit)
%
%   See also VOLFIT, VOLSUMMARY.

if nargin < 1 || ~isstruct(fit) || ~isfield(fit, 'h') || ~isfield(fit, 'z')
  error('volplot:usage', 'volplot: give the result of volfit.');
end
file = '';
for k = 1:2:numel(varargin)
  if k + 1 > numel(varargin) || ~ischar(varargin{k})
    error('volplot:options', 'volplot: options come in name-value pairs.');
  end
  switch lower(varargin{k})
    case 'file'
      file = varargin{k + 1};
    otherwise
      error('volplot:options', 'volplot: unknown option ''%s''.', varargin{k});
  end
end
if isempty(file)
  handle = figure();
else
  handle = figure('visible', 'off');
end
t = (1:numel(fit.y))';
sd = sqrt(fit.h);
centre = fit.y - fit.z .* sd;  % the conditional mean
subplot(3, 1, 1);
plot(t, fit.y, 'Color', [0.6 0.6 0.6]);
hold on;
plot(t, centre + 2 * sd, 'b', t, centre - 2 * sd, 'b');
hold off;
title('Returns and two conditional standard deviations');
xlim([1, numel(t)]);
subplot(3, 1, 2);
plot(t, sd, 'b');
title('Conditional volatility');
xlim([1, numel(t)]);
subplot(3, 1, 3);
plot(t, fit.z, 'k', [1, numel(t)], [2.58 2.58], 'r--', [1, numel(t)], [-2.58 -2.58], 'r--');
title('Standardised residuals');
xlim([1, numel(t)]);
if ~isempty(file)
  print(handle, file);
end
if nargout > 0
  h = handle;
end
end
