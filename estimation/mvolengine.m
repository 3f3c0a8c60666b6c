% MVOLENGINE  Maximum likelihood for a multivariate volatility model (the engine of mvolfit).
%
%   [theta, info, G, S, h, R, Q] = mvolengine(Y, setup, theta0, free, presample)
%   [theta, info, G, S, h, R, Q] = mvolengine(Y, setup, theta0, free, presample, target)
%
%   Fits (or evaluates) a model of the K columns of Y: each series' mean,
%   its variance on its own past (or, with spillovers, on every series'
%   lagged squared residuals and variances, through the crossvarfilter
%   recursion), a constant or dynamic (DCC) conditional correlation, and
%   normal or t errors.  mvolfit is the way to use it.
%
%   Inputs
%     Y          T x K returns, finite
%     setup      [P spillover correlation m n density mean maxeval optimise
%                hessian recursion target composite]:
%                P lags (1..8); spillover 0 or 1; correlation 1 constant,
%                2 dynamic with m, n lags (1..8), 3 dynamic with
%                asymmetric news; density 1 normal, 2 t;
%                mean 1 constant, 2 zero; maxeval evaluations allowed;
%                optimise 0 evaluates at theta0; hessian 1 computes G;
%                recursion 1 on the lagged correlations (0 on the Q's);
%                target 1 centred (0 uncentred); composite (may be left
%                out) 0 the likelihood, 1 or 2 the dynamic correlation's
%                composite likelihood of adjacent or of all pairs (each
%                pair's bivariate model with its own target, without the
%                variances' terms: the variances and means held in a
%                climb; R and Q then NaN)
%     theta0     every parameter: mu (K, constant mean), omega (K), A and
%                B (P lags of K diagonal entries, or of K^2 entries in
%                crossvarfilter's layout with spillovers), the
%                correlation's (constant: the K(K-1)/2 entries below the
%                unit diagonal of a lower-triangular C, packed column by
%                column, R = L L' with L = C's rows scaled to unit length;
%                dynamic: a(1..m), b(1..n)), then nu for t errors
%     free       [] (all free) or a flag per parameter, 0 where held
%     presample  [] (each series' mean squared residual) or K values
%     target     (optional) [] or the dynamic correlation's K x K target,
%                symmetric with unit diagonal, in place of the one from
%                the standardised residuals
%
%   Outputs
%     theta      the estimates (held parameters as given)
%     info       [loglik evaluations status]: status as VOLENGINE's
%                (VOLCODES): 0 converged, 1 out of evaluations,
%                2 optimiser failed, 5 evaluated
%     G          n x n Hessian, rows of the free parameters (NaN elsewhere)
%     S          T x n scores of each observation, free parameters' columns
%     h          T x K conditional variances
%     R          K x K correlation, or K x K*T (one block per observation)
%     Q          the dynamic correlation's last n Q matrices, K x K*n, oldest
%                first (empty for the constant correlation)
%
%   Example
%     Y = randn(500, 2);
%     theta0 = [0 0 0.1 0.1 0.05 0.05 0.85 0.85 0]';
%     [theta, info] = mvolengine(Y, [1 0 1 1 1 1 1 1000 1 0], theta0, [], []);
