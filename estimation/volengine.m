% VOLENGINE  The compiled estimation engine behind VOLFIT.
%
%   [theta, info, V, Vr, h, z] = volengine(y, setup, theta0, presample)
%   [theta, info, V, Vr, h, z] = volengine(y, setup, theta0, presample, X, XV)
%   [theta, info, V, Vr, h, z, S] = volengine(y, setup, theta0, presample, X, XV, fixed)
%   [theta, info, V, Vr, h, z] = volengine(Y, setup, theta0, presample, [], [], fixed, threads)
%
%   Fits a volatility model to the series y by maximum likelihood in one
%   call: starting values, the constrained optimisation on the exact
%   gradient, Newton steps to finish, and both covariance matrices.  Most
%   users call VOLFIT, which reads options by name and formats the result.
%
%   Inputs
%     y          the observations, a real vector without NaN or Inf
%     setup      [variance dist mean P O Q maxeval optimise stationary delta AR MA]
%                (the positions and codes: VOLCODES, written from the
%                engine's own table) variance: 1 GARCH(P, Q), 2 GJR(P, O, Q),
%                3 TARCH(P, O, Q) (threshold model of the standard
%                deviation), 4 EGARCH(P, O, Q) (alpha on z, gamma on |z|,
%                beta on log h), 5 APARCH(P, O, Q) (a power delta of the
%                standard deviation), 6 GARCH-M(P, Q) (lambda sqrt(h) in the
%                mean, MA terms of its residuals), 7 NAGARCH(P, Q) (the news
%                shifted by theta sd before it is squared), 8 CGARCH (the
%                component GARCH(1, 1): rho and phi its own), 9 IGARCH(P, Q)
%                (GARCH with its alphas and betas summing to 1), 10 FIGARCH
%                (FIGARCH(1, d, 1): alpha1 its phi, d its own); dist: 0 normal, 1
%                Student's t, 2 generalised error, 3 Hansen's skewed t,
%                4 skewed normal (halves' scale ratio xi), 5 skewed t
%                (halves' scale ratio xi), 6 skewed GED (halves' scale
%                ratio xi), 7 Johnson's SU, 8 normal inverse Gaussian,
%                9 generalised hyperbolic skewed t;
%                mean: 0 zero, 1
%                constant, 2 ARMA(AR, MA) with a constant (the first AR
%                observations start the AR terms: h and z leave them out);
%                maxeval: the budget of gradient evaluations of the whole
%                search;
%                optimise: 0 to evaluate at theta0 only; stationary: 1 keeps
%                the persistence (info's) below 1; delta: APARCH's power
%                when fixed, 0 to estimate it
%     theta0     starting values, or [] for the engine's own
%     presample  [] for the sample mean of the squared residuals (at the
%                current mean; for the asymmetric terms the sample mean of
%                their own series), one value for the squared residuals and
%                variances before the sample, two (squared residuals,
%                variances) or three (then the squared residuals of the
%                asymmetric terms, by default half the first)
%     fixed      [] or one value per parameter: NaN where it is estimated,
%                the value where it is held (no standard errors there)
%     X, XV      regressors of the mean and of the EGARCH model's
%                log-variance, numel(y) x k each, or [] (XV's terms join
%                the log-variance of EGARCH, which they then nest)
%
%   The parameters, in this order: mu (constant and ARMA means), the
%   mean regressors' coefficients, ar(1..AR),
%   ma(1..MA), omega, alpha(1..P), gamma(1..O), beta(1..Q), the variance
%   regressors' coefficients, delta (APARCH
%   with the power estimated), then nu (t, GED) or nu and its skew (skewed t).
%
%   Outputs
%     theta      the estimates (or theta0 when not optimising)
%     info       [loglik evaluations newtonsteps status decrement binding held
%                persistence unconditional on_bounds persistence_binds]
%                (positions and status codes: VOLCODES);
%                status 0 converged, 1 evaluation limit, 2 optimiser
%                failed, 3 Hessian not negative definite, 4 stopped short,
%                5 evaluated, and where the fit cannot start 6 the
%                likelihood not defined at the starting values, 7 the
%                starting values outside the parameter space, 8 a fixed
%                value outside it, 9 (a batch's) a series refused
%                (held: which; theta the starting values,
%                V and Vr NaN, h, z and S empty; with theta alone asked
%                for, these are errors); binding: constraints holding at the end (not
%                counting parameters held); held: the index of mu when the
%                fit holds it on an observation (APARCH with delta below 1:
%                a cusp, where mu has no variance, NaN in V and Vr), else 0;
%                persistence: the news terms weighted by the errors'
%                moments plus the betas (EGARCH: the betas); unconditional:
%                the unconditional variance where the model has it in
%                closed form, else NaN; on_bounds: the parameters on one of
%                their bounds, parameter i as 2^(i-1) (their variances NaN);
%                persistence_binds: 1 where the persistence constraint holds
%     V, Vr      covariance of the estimates: inverse of the negative
%                Hessian, and the sandwich (robust) form
%     h, z       conditional variances and standardised residuals
%     S          each observation's score at the estimates (T x n, in the
%                data's units; asked for, it costs a pass with derivatives)
%
%   A batch (the eighth input, threads, from 1 to 1024): each column of the
%   T x N matrix Y is a series (NaN above its first observation is not part
%   of it), fitted with the same model and options as one call per series
%   would fit it, to the bit, on up to `threads` threads.  theta is n x N,
%   info 11 x N, V and Vr n x nN (series k's in columns (k-1)n+1 .. kn), h
%   and z T x N (NaN where a series has none).  A series that one call
%   would refuse (too short, NaN or Inf inside, constant, out of scale) has
%   status 9 (refused) and is not fitted; nor are X and XV taken.
%
%   Example
%     y = 0.5 * randn(1000, 1);
%     [theta, info] = volengine(y, [1 0 1 1 0 1 10000 1 1 0 0 0], [], [])
%     c = volcodes();
%     converged = info(c.info.status) == c.status.converged
