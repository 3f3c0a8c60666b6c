% fGarch's fits of the reliability study's series (reliability_fgarch.R)
% against volfit's.  volfit fits with fGarch's presample taken at fGarch's
% estimates (tests/peers/peer_terms.m, no stationarity constraint): a
% likelihood equal to fGarch's there, but not elsewhere for the APARCH
% family, whose presample moves with the parameters.  fGarch's shortfall
% is measured on its own likelihood: evaluated at volfit's optimum with
% the presample taken there, less fGarch's maximum.  Per model, a table
% row: the series; fGarch's errors; its fits short by more than 1e-3 (and
% of them, for the APARCH, those with fGarch's delta at 2, the top of its
% range: volfit's reaches 4); its largest shortfall; volfit's optima that
% fGarch's parameters cannot express (an asymmetric term that turns a
% news coefficient negative), not measured; volfit's optima below
% fGarch's by more than 1e-6 (on the likelihood volfit fits); volfit's
% fits not converged; and the fits where the two log-likelihoods at
% fGarch's estimates differ by more than 1e-6 (a difference of
% definition; there should be none).  Exits with 1 when volfit falls
% short of fGarch, does not converge, or the definitions differ.
%
%   octave-cli reliability_fgarch.m <module dir> <study dir>
args = argv();
here = fileparts(mfilename('fullpath'));
addpath(args{1}, fullfile(here, '..', 'tests', 'peers'));
dir = args{2};
lines = strsplit(strtrim(fileread(fullfile(dir, 'fgarch-fits.txt'))), "\n");
printf(['| model | series | fGarch errors | fGarch short by > 1e-3 | of them with delta at 2 | ', ...
        'fGarch''s largest shortfall | volfit''s optimum outside fGarch''s parameters | ', ...
        'volfit below fGarch by > 1e-6 | volfit not converged | definitions differ |\n', ...
        '|---|---|---|---|---|---|---|---|---|---|\n']);
bad = 0;
k = 1;
while k <= numel(lines)
  label = strtok(lines{k});
  peer = ['fgarch-', label];
  Y = dlmread(fullfile(dir, ['reliability-', label, '.csv']), ',');
  counts = zeros(1, 8);  % series errors short capped outside below unconverged differ
  worst = 0;
  while k <= numel(lines) && strcmp(strtok(lines{k}), label)
    f = strsplit(strtrim(lines{k}));
    k = k + 1;
    counts(1) = counts(1) + 1;
    ll = str2double(f{4});
    y = Y(str2double(f{2}), :)';
    [data, opts, theta] = peer_terms(peer, y, str2double(f(5:end)));
    ours = volfit(data, opts{:}, 'Stationary', false);
    counts(7) = counts(7) + ~ours.converged;
    if isnan(ll)
      counts(2) = counts(2) + 1;
      continue
    end
    there = volfit(data, opts{:}, 'Start', theta, 'Optimise', false, 'Stationary', false);
    counts(6) = counts(6) + (ours.loglik < ll - 1e-6);
    counts(8) = counts(8) + ~(abs(there.loglik - ll) <= 1e-6);
    % fGarch's likelihood at volfit's optimum.
    p = peer_params(peer, ours.params);
    if ~all(isfinite(p) & isreal(p))
      counts(5) = counts(5) + 1;
      continue
    end
    [~, opts2, theta2] = peer_terms(peer, y, p);
    at = volfit(data, opts2{:}, 'Start', theta2, 'Optimise', false, 'Stationary', false);
    gain = at.loglik - ll;
    worst = max(worst, gain);
    counts(3:4) = counts(3:4) + (gain > 1e-3) * [1, strncmp(label, 'aparch', 6) && theta(6) == 2];
  end
  printf('| %s | %d | %d | %d | %d | %.2g | %d | %d | %d | %d |\n', label, counts(1:4), worst, counts(5:8));
  bad = bad + sum(counts(6:8));
end
exit(bad > 0);
