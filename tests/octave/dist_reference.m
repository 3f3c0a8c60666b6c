function shape = dist_reference(dist)
% DIST_REFERENCE  The tests' shape parameters of a distribution of the
% registry (VOLCODES): one row per distribution, in the registry's order,
% with heavy tails and skews where the distribution has them.  A new
% distribution is tested by adding its row; a registry that differs from
% the rows stops the tests.
rows = {'normal', []; 't', 5; 'ged', 0.9; 'skewt', [7 -0.3]; 'snorm', 0.75; 'sstd', [7 0.75]; 'sged', [0.9 0.75]; 'jsu', [0.5 1.5]; 'snig', [1.2 -0.3]; 'ghst', [7 -0.6]};
codes = volcodes();
if ~isequal(rows(:, 1)', codes.dists)
  error('tests:reference', 'dist_reference.m: one row per distribution of volcodes, in its order: %s.', strjoin(codes.dists, ', '));
end
shape = rows{strcmp(rows(:, 1), dist), 2};
end
