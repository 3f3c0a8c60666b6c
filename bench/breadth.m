% Every model of the registry with every distribution on the DEM/GBP
% returns and the four European indices' (percentage log returns): each
% fit's log-likelihood and time, a mark where it did not converge.  Prints
% a Markdown table; exits 1 where a fit fails to converge.
%
%   octave-cli breadth.m <module dir> <dem-gbp-returns.csv> <eu-stock-markets.csv>
args = argv();
addpath(args{1});
eu = dlmread(args{3}, ',', 1, 1);
series = [{dlmread(args{2}, ',', 1, 0)}, num2cell(100 * diff(log(eu)), 1)];
names = {'DEM/GBP', 'DAX', 'SMI', 'CAC', 'FTSE'};
codes = volcodes();
head = sprintf(' %s log-lik (ms) |', names{:});
printf('| model | errors |%s\n|---|---|%s\n', head, repmat('---|', 1, numel(names)));
failed = 0;
for m = 1:numel(codes.models)
  for d = 1:numel(codes.dists)
    cells = '';
    for s = 1:numel(series)
      fit = volfit(series{s}, codes.models{m}, 'Dist', codes.dists{d});
      mark = '';
      if ~fit.converged
        mark = ' (not converged)';
        failed = failed + 1;
      end
      cells = [cells, sprintf(' %.3f (%.1f)%s |', fit.loglik, 1e3 * fit.seconds, mark)];
    end
    printf('| %s | %s |%s\n', codes.models{m}, codes.dists{d}, cells);
  end
end
printf('\n%d of %d fits did not converge\n', failed, numel(codes.models) * numel(codes.dists) * numel(series));
exit(failed > 0);
