% The size of volcompare's tests, and their power: N samples a design of
% T days of three models' losses (COMPARE_SIZE_SERIES): under the null
% the same mean, with independent (phi 0) or autocorrelated (phi 0.5)
% loss differences; the power designs compare on t(4) returns the true
% forecasts with the normal's and the t(6)'s, by the 1% quantile loss or
% the 2.5% joint VaR-ES loss.  The
% share of samples where Diebold-Mariano rejects models 1 and 2 at 5% (its
% default, self-normalised, and the Bartlett form), and where the model
% confidence set at 10% leaves a model out (the power design: the normal
% VaR).  Prints a markdown table; the samples run on as many workers as
% asked (default the machine's cores).
%
%   octave-cli compare_size.m <module dir> <N> <replicates> [workers]
args = argv();
addpath(args{1}, fileparts(mfilename('fullpath')));
N = str2double(args{2});
B = str2double(args{3});
workers = nproc();
if numel(args) > 3
  workers = str2double(args{4});
end
pkg('load', 'parallel');
started = tic;
printf('| days | losses | DM rejects at 5%%, self-normalised | DM, Bartlett | MCS at 10%% leaves out |\n|---|---|---|---|---|\n');
for design = [250 0; 250 0.5; 1000 0; 1000 0.5; 2500 0.5; 250 -1; 1000 -1; 2500 -1; 250 -2; 1000 -2; 2500 -2]'
  [T, phi] = deal(design(1), design(2));
  rows = parcellfun(workers, @(s) compare_size_series(s, T, phi, B), num2cell(1:N), 'UniformOutput', false, ...
                    'VerboseLevel', 0);
  rows = cell2mat(rows(:));
  kind = sprintf('equal, AR(1) %g', phi);
  if phi < 0
    kind = 'power: t(4), normal, t(6): 1% quantile loss';
  end
  if phi < -1
    kind = 'power: t(4), normal, t(6): 2.5% FZ0 loss';
  end
  printf('| %d | %s |%s\n', T, kind, rejection_cells(1 - rows, 0.5));
end
printf('\n(%d samples a design, %d bootstrap replicates; binomial standard errors in brackets; %.0f s)\n', N, B, toc(started));
