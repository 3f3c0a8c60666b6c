% fGarch's fits of the reliability study's series (reliability_fgarch.R)
% against volfit's on the same likelihood: fGarch's presample, taken at
% its estimates, through volfit's Presample option (tests/peers/
% peer_terms.m), no stationarity constraint.  Per model, a table row: the
% series, fGarch's errors, fGarch's fits short of volfit's optimum by more
% than 1e-3 (and of them, for the APARCH, those with fGarch's delta at 2,
% the top of its range: volfit's reaches 4) and by 1e-6 to 1e-3, fGarch's
% largest shortfall, volfit's fits
% below fGarch's by more than 1e-6 or not converged, and the fits where
% the two log-likelihoods at fGarch's estimates differ by more than 1e-6
% (a difference of definition; there should be none).  Exits with 1 when
% volfit falls short of fGarch or the definitions differ.
%
%   octave-cli reliability_fgarch.m <module dir> <study dir>
args = argv();
here = fileparts(mfilename('fullpath'));
addpath(args{1}, fullfile(here, '..', 'tests', 'peers'));
dir = args{2};
lines = strsplit(strtrim(fileread(fullfile(dir, 'fgarch-fits.txt'))), "\n");
printf(['| model | series | fGarch errors | fGarch short by > 1e-3 | of them with delta at 2 | ', ...
        'short by 1e-6 to 1e-3 | fGarch''s largest shortfall | volfit below fGarch by > 1e-6 | ', ...
        'volfit not converged | definitions differ |\n|---|---|---|---|---|---|---|---|---|---|\n']);
bad = 0;
k = 1;
while k <= numel(lines)
  label = strtok(lines{k});
  Y = dlmread(fullfile(dir, ['reliability-', label, '.csv']), ',');
  counts = zeros(1, 8);  % series errors short capped slight below unconverged differ
  worst = 0;
  while k <= numel(lines) && strcmp(strtok(lines{k}), label)
    f = strsplit(strtrim(lines{k}));
    k = k + 1;
    counts(1) = counts(1) + 1;
    ll = str2double(f{4});
    [data, opts, theta] = peer_terms(['fgarch-', label], Y(str2double(f{2}), :)', str2double(f(5:end)));
    ours = volfit(data, opts{:}, 'Stationary', false);
    counts(6) = counts(6) + ~ours.converged;
    if isnan(ll)
      counts(2) = counts(2) + 1;
      continue
    end
    there = volfit(data, opts{:}, 'Start', theta, 'Optimise', false, 'Stationary', false);
    gain = ours.loglik - ll;
    worst = max(worst, gain);
    capped = strncmp(label, 'aparch', 6) && theta(6) == 2;
    counts(3:6) = counts(3:6) + [gain > 1e-3, gain > 1e-3 && capped, gain > 1e-6 && gain <= 1e-3, gain < -1e-6];
    counts(8) = counts(8) + ~(abs(there.loglik - ll) <= 1e-6);
  end
  printf('| %s | %d | %d | %d | %d | %d | %.2g | %d | %d | %d |\n', label, counts(1:5), worst, counts(6:8));
  bad = bad + sum(counts(6:8));
end
exit(bad > 0);
