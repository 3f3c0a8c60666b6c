% The size and power of volbacktest's expected shortfall tests: N samples
% a design of n returns (250, 1,000 and 2,500 days, the lengths of
% backtests) at alpha 2.5%, each tested at 5% with R Monte Carlo
% replicates: under the null the forecast law is the returns' own (normal,
% t(5)); the power design forecasts normal VaR and ES for t(4) returns.
% Prints a markdown table of the shares rejected (binomial standard errors
% in brackets), then the 5% critical value of Z2 under correct t(nu)
% forecasts at 250 days (M null samples a nu).  The samples run on as many
% workers as asked (default the machine's cores).
%
%   octave-cli es_size.m <module dir> <N> <R> [M] [workers]
args = argv();
addpath(args{1}, fileparts(mfilename('fullpath')));
N = str2double(args{2});
R = str2double(args{3});
M = 2000;
if numel(args) > 3
  M = str2double(args{4});
end
workers = nproc();
if numel(args) > 4
  workers = str2double(args{5});
end
pkg('load', 'parallel');
alpha = 0.025;
% name, the returns' law and shape, the forecast law and shape
designs = {'normal, forecast normal', 'normal', [], 'normal', [];
           't(5), forecast t(5)', 't', 5, 't', 5;
           'power: t(4), forecast normal', 't', 4, 'normal', []};
tests = {'es (laws)', 'es (bootstrap)', 'z1', 'z2', 'z3', 'de', 'de_cond', 'pof'};
started = tic;
printf('%d samples a design, alpha %g, %d Monte Carlo replicates; rejections at 5%%\n\n', N, alpha, R);
printf('| days | design |%s\n|---|---|%s\n', sprintf(' %s |', tests{:}), repmat('---|', 1, numel(tests)));
for n = [250 1000 2500]
  for d = 1:size(designs, 1)
    rows = parcellfun(workers, @(s) es_size_series(s, designs(d, :), n, alpha, R), num2cell(1:N), ...
                      'UniformOutput', false, 'VerboseLevel', 0);
    rows = cell2mat(rows(:));
    printf('| %d | %s |%s\n', n, designs{d, 1}, rejection_cells(rows(:, 1:numel(tests)), 0.05));
  end
end
printf('\n(%.0f s; the ES test and Z1 count the samples with two violations and one, Z3 and the rest all)\n\n', toc(started));
% Z2's 5% critical value under correct t(nu) forecasts, 250 days.
started = tic;
nus = [3 4 5 10 100];
printf('Z2 under correct t(nu) forecasts, 250 days, alpha %g, %d samples a nu: its 5%% critical value (the 95th percentile)\n\n', ...
       alpha, M);
printf('| nu |%s\n|---|%s\n', sprintf(' %g |', nus), repmat('---|', 1, numel(nus)));
crit = zeros(size(nus));
for i = 1:numel(nus)
  law = {'', 't', nus(i), 't', nus(i)};
  rows = parcellfun(workers, @(s) es_size_series(s + 100000 * i, law, 250, alpha, 0), num2cell(1:M), ...
                    'UniformOutput', false, 'VerboseLevel', 0);
  z2 = sort(cellfun(@(row) row(end), rows));
  crit(i) = z2(ceil(0.95 * M));
end
printf('| Z2 at 5%% |%s\n\n(%.0f s)\n', sprintf(' %.3f |', crit), toc(started));
