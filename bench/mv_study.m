% Multivariate fits of real stocks: the 29 Dow constituents' daily returns
% (2008-2019), the first K for K = 2, 4, 10 and 29, with constant and
% dynamic correlation (normal errors, each variance a GARCH(1,1)): the
% two-step and the joint fit's log-likelihoods (joint from K = 10 only
% where asked: it takes minutes there), the dynamic against the constant
% model, the smallest eigenvalue of any correlation matrix along the
% sample, and the time.  Prints a markdown table.
%
%   octave-cli mv_study.m <module dir> <dow29-returns.csv> [largest K fitted jointly]
args = argv();
addpath(args{1}, fullfile(fileparts(mfilename('fullpath')), '..', 'tests', 'octave'));
Y = dlmread(args{2}, ',');
joint_up_to = 4;
if numel(args) > 2
  joint_up_to = str2double(args{3});
end
printf(['| K | correlation | method | log-likelihood | two-step log-likelihood | joint - two-step | ' ...
        'smallest eigenvalue of R(t) | converged | seconds |\n|---|---|---|---|---|---|---|---|---|\n']);
for K = [2 4 10 29]
  ll = zeros(1, 2);
  for c = 1:2
    correlation = {'constant', 'dynamic'};
    correlation = correlation{c};
    method = 'twostep';
    if K <= joint_up_to
      method = 'joint';
    end
    started = tic;
    fit = mvolfit(Y(:, 1:K), 'Correlation', correlation, 'Method', method, 'SE', K <= 10);
    seconds = toc(started);
    smallest = smallest_eigenvalue(fit);
    two = fit.loglik;
    if strcmp(method, 'joint')
      two = fit.twostep.loglik;
    end
    ll(c) = fit.loglik;
    printf('| %d | %s | %s | %.4f | %.4f | %.4f | %.3g | %d | %.1f |\n', K, correlation, method, fit.loglik, two, ...
           fit.loglik - two, smallest, fit.converged, seconds);
  end
  printf('| %d | dynamic - constant | | %.4f | | | | | |\n', K, ll(2) - ll(1));
end
