% MVOLPATHS  Simulated paths of a multivariate volatility model (the engine of volsimulate and volforecast for mvolfit's fits).
%
%   [Y, C, EH] = mvolpaths(setup, theta, control, past, upast, Qpast, Qbar)
%
%   N paths of T steps of the model mvolengine fits, on from a state:
%   each step the variances (the crossvarfilter recursion), the
%   correlation (constant, or DCC), K draws of the distribution scaled to
%   unit covariance (normal, or multivariate t: normal draws over the root
%   of a chi-square's), and the residuals D(t) L(t) z with L(t) the
%   correlation's Cholesky factor.  Path p draws from its own stream of
%   the seed (Philox4x32-10, key the seed, counter the path): a path is
%   the same whatever N, and the same bits on every target.
%
%   Inputs
%     setup      mvolengine's setup (its last three entries are not read)
%     theta      the parameters in mvolengine's order
%     control    [T N seed], seed a whole number below 2^53
%     past       P x 2K: the last P squared residuals, then the last P
%                variances, oldest first
%     upast      dynamic correlation: the last m standardised residuals
%                (m x K, oldest first); [] for the constant one
%     Qpast      dynamic: the last n Q matrices side by side (K x K n,
%                oldest first); []
%     Qbar       dynamic: the correlation's target (K x K); []
%
%   Outputs
%     Y          T x K N returns: path p's series k in column (p-1) K + k
%     C          K^2 x T N conditional covariances, step t of path p in
%                column (p-1) T + t
%     EH         T x K, the variances' expected values E h(t)
%
%   Example
%     setup = [1 0 1 1 1 1 1 0 0 0];
%     theta = [0 0 0.1 0.1 0.05 0.05 0.85 0.85 0.5]';
%     [Y, C, EH] = mvolpaths(setup, theta, [10 1000 1], [1 1 1 1], [], [], []);
