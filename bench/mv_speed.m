% Multivariate fits, timed in Octave:
% - the joint fit of four indices (European stock markets) by mvolfit,
%   beside one evaluation of the same likelihood by the engine and by the
%   m-code that writes it out (tests/octave/mv_loglik.m), and what the
%   m-code would take for the evaluations the fit made (a lower bound on
%   an m-code fit: it has no gradient);
% - the two-step DCC fit of the 29 Dow stocks (goal: under 2 s on one
%   core), without and with standard errors (asked for: beyond 12 series
%   mvolfit leaves them out by default);
% - the two-step DCC fit of 50 series of 2,500 observations simulated with
%   mvolpaths.
% Writes a Markdown table.
%
%   octave-cli mv_speed.m <module dir> <eu-stock-markets.csv> <dow29-returns.csv> <repeats> [table.md]

args = argv();
addpath(args{1}, fullfile(fileparts(mfilename('fullpath')), '..', 'tests', 'octave'));
prices = dlmread(args{2}, ',', 1, 0);
Y4 = 100 * diff(log(prices(:, 2:5)));
dow = dlmread(args{3}, ',');
repeats = str2double(args{4});

% The fastest of a few runs.
function [s, out] = fastest(f, repeats)
s = Inf;
for r = 1:repeats
  started = tic;
  out = f();
  s = min(s, toc(started));
end
end

function c = mv_corr_c(R)
K = size(R, 1);
F = chol(R)';
C = F ./ repmat(diag(F), 1, K);
c = C(tril(true(K), -1));
end

text = sprintf(['| joint fit, K = 4 indices, 1,859 days | evaluations | fit s | engine: one evaluation ms | ' ...
                'm-code: one evaluation ms | m-code x evaluations s |\n|---|---|---|---|---|---|\n']);
for c = {{'constant', 'normal'}, {'dynamic', 't'}}
  [correlation, dist] = deal(c{1}{:});
  [s, fit] = fastest(@() mvolfit(Y4, 'Correlation', correlation, 'Dist', dist), repeats);
  setup = fit.layout.setup;
  setup(8:10) = [1, 0, 0];
  theta = fit.params;
  if strcmp(correlation, 'constant')
    theta(fit.layout.corr) = mv_corr_c(fit.R);
  end
  engine = fastest(@() mvolengine(fit.e, setup, theta, zeros(size(theta)), []), 10 * repeats);
  mcode = fastest(@() mv_loglik(Y4, fit), repeats);
  text = sprintf('%s| %s correlation, %s errors | %d | %.2f | %.1f | %.1f | %.1f |\n', text, correlation, dist, ...
                 fit.iterations, s, 1000 * engine, 1000 * mcode, mcode * fit.iterations);
end

text = sprintf(['%s\n| two-step DCC(1,1), normal errors | series x days | fit s, no standard errors | ' ...
                'goal | met | fit s, with standard errors |\n|---|---|---|---|---|---|\n'], text);
[bare, fit] = fastest(@() mvolfit(dow, 'Correlation', 'dynamic', 'Method', 'twostep', 'SE', false), repeats);
full = fastest(@() mvolfit(dow, 'Correlation', 'dynamic', 'Method', 'twostep', 'SE', true), 1);
yes = {'no', 'yes'};
text = sprintf('%s| 29 Dow stocks, 2008-2019 | 29 x %d | %.2f | < 2 s | %s | %.1f |\n', text, size(dow, 1), bare, ...
               yes{(bare < 2) + 1}, full);
% 50 series simulated from a one-factor correlation.
K = 50;
load = linspace(0.4, 0.7, K)';
R = load * load';
R(1:K + 1:end) = 1;
theta = [0.03 * ones(K, 1); 0.02 * ones(K, 1); 0.06 * ones(K, 1); 0.92 * ones(K, 1); 0.02; 0.96];
hbar = 0.02 / (1 - 0.98) * ones(1, K);
Y50 = mvolpaths([1 0 2 1 1 1 1 0 0 0 0 0], theta, [3000, 1, 50], [hbar, hbar], zeros(1, K), R, R);
Y50 = Y50(501:end, :);
[bare, fit] = fastest(@() mvolfit(Y50, 'Correlation', 'dynamic', 'Method', 'twostep', 'SE', false), repeats);
full = fastest(@() mvolfit(Y50, 'Correlation', 'dynamic', 'Method', 'twostep', 'SE', true), 1);
text = sprintf('%s| 50 simulated series (a = 0.02, b = 0.96; estimated %.3f, %.3f) | 50 x 2500 | %.2f | | | %.1f |\n', ...
               text, fit.a, fit.b, bare, full);
printf('%s', text);
if numel(args) >= 5
  out = fopen(args{5}, 'w');
  fprintf(out, '%s', text);
  fclose(out);
end

