% Universes: a two-step DCC(1,1) of 200 simulated series of 2,500 days with
% standard errors off (by the likelihood, and by the composite likelihood
% of adjacent pairs), the composite likelihood of all pairs of 100 of
% them, and a constant correlation of 80 of them (2,785 days), each timed
% once.  The series: GARCH(1,1) variances (omega 0.02,
% alpha 0.06, beta 0.92) and a DCC(1,1) correlation (a 0.02, b 0.95)
% about a one-factor target (correlations 0.25 to 0.49), normal errors,
% simulated here in m-code (500 days burnt).  Prints a markdown table.
% Run it on one core (taskset -c 0 octave-cli ...) to time one core.
%
%   octave-cli mv_universe.m <module dir>
args = argv();
addpath(args{1});
randn('state', 1);
K = 200;
T = 2785;
load_ = linspace(0.5, 0.7, K)';
Rbar = load_ * load_';
Rbar(1:K + 1:end) = 1;
Y = zeros(T + 500, K);
h = ones(1, K);
Q = Rbar;
u = zeros(1, K);
for t = 1:T + 500
  Q = 0.03 * Rbar + 0.02 * (u' * u) + 0.95 * Q;
  d = sqrt(diag(Q));
  u = randn(1, K) * chol(Q ./ (d * d'));
  Y(t, :) = sqrt(h) .* u;
  h = 0.02 + 0.06 * Y(t, :) .^ 2 + 0.92 * h;
end
Y = Y(501:end, :);
printf('| fit | series x days | seconds | log-likelihood | estimates |\n|---|---|---|---|---|\n');
tic;
f = mvolfit(Y(1:2500, :), 'Correlation', 'dynamic', 'SE', false, 'Progress', false);
printf('| two-step DCC(1,1), SE off | 200 x 2500 | %.1f | %.2f | a %.4f, b %.4f (%s; %d evaluations) |\n', toc, f.loglik, f.a, f.b, ...
       strtok(f.message, ';'), f.iterations);
tic;
f = mvolfit(Y(1:2500, 1:100), 'Correlation', 'dynamic', 'Composite', 'all', 'SE', false, 'Progress', false);
printf('| two-step DCC(1,1) by the composite likelihood of all pairs, SE off | 100 x 2500 | %.1f | %.2f | a %.4f, b %.4f (%s) |\n', ...
       toc, f.loglik, f.a, f.b, strtok(f.message, ';'));
tic;
f = mvolfit(Y(1:2500, :), 'Correlation', 'dynamic', 'Composite', 'adjacent', 'SE', false, 'Progress', false);
printf('| two-step DCC(1,1) by the composite likelihood of adjacent pairs, SE off | 200 x 2500 | %.1f | %.2f | a %.4f, b %.4f (%s) |\n', ...
       toc, f.loglik, f.a, f.b, strtok(f.message, ';'));
tic;
f = mvolfit(Y(:, 1:80), 'Progress', false);
printf('| constant correlation | 80 x 2785 | %.1f | %.2f | %s |\n', toc, f.loglik, strtok(f.message, ';'));
