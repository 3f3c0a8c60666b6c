function cells = rejection_cells(P, level)
% The markdown cells of the share of each column of p-values P below level
% (NaN p-values left out), each with its binomial standard error in
% brackets: ' 4.6% (0.7) | 5.1% (0.7) |'.
cells = '';
for k = 1:size(P, 2)
  ok = isfinite(P(:, k));
  r = mean(P(ok, k) < level);
  cells = sprintf('%s %.1f%% (%.1f) |', cells, 100 * r, 100 * sqrt(r * (1 - r) / max(sum(ok), 1)));
end
end
