function plot_time(ax, t, dates)
% The x-axis of a panel over t: its limits, and dates as dates (datetick)
% where the observations have them.

xlim(ax, [t(1), max(t(end), t(1) + 1)]);
if ~isempty(dates)
  datetick(ax, 'x', 'keeplimits');
end
end
