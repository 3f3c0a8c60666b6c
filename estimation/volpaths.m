% VOLPATHS  Simulated paths of a volatility model, in one compiled call.
%
%   [y, h, e, z, v] = volpaths(setup, theta, control, start, shocks)
%   [y, h, e, z, v] = volpaths(setup, theta, control, start, shocks, X, XV)
%
%   The engine under volsimulate (which builds these inputs from a fit or
%   from a model given by its parameters; use it unless you need this
%   call itself).
%
%   Inputs
%     setup    volengine's model setup vector (see volcodes); the entries
%              of the search (maxeval, optimise, stationary) are not read
%     theta    the model's parameters in volengine's order, in the data's
%              units
%     control  [T N burn seed source]: T observations kept on each of N
%              paths after burn steps; seed an integer from 0 to 2^53 - 1;
%              source 0 draws the shocks from the model's distribution,
%              1 takes them from shocks ((burn + T) x N), 2 resamples them
%              from shocks (any number of values)
%     start    a variance (the start at that level: no news, the
%              observations at their mean), or a k x 3 matrix [y e h] of
%              the observations, residuals and variances before the first
%              step, of which the last rows are read (as many as the
%              model's lags)
%     shocks   the shocks (source 1), the pool to resample (source 2), or
%              empty
%     X, XV    regressors of the mean and of EGARCH's log-variance, with
%              burn + T rows
%
%   Outputs (T x N each)
%     y        observations
%     h        conditional variances
%     e        residuals, as a fit computes them from y
%     z        shocks (standardised residuals)
%     v        T x 1: E h at each step from the start, in closed form
%              (GARCH, GJR, GARCH-M and APARCH with delta 2, any orders;
%              TARCH and APARCH with delta 1 of orders 1, 1, 1; EGARCH with
%              one beta, at most one alpha and gamma, and no regressors);
%              Inf where E h does not exist (EGARCH with t errors beyond
%              the first step); empty where the model has no closed form
%
%   Each path draws from its own Philox4x32-10 stream (the seed and the
%   path's number), through transforms on correctly rounded arithmetic:
%   a seed gives the same paths, bit for bit, on every platform, and path j
%   is the same whatever the number of paths.  The variance steps through
%   the same kernels as the filter modules, so the filters run on e give h
%   to the bit.
%
%   Example:
%     setup = [1 1 1 1 0 1 0 0 1 0 0 0];   % GARCH(1,1), t errors, constant mean (volcodes)
%     [y, h] = volpaths(setup, [0; 0.01; 0.05; 0.9; 6], [1000 5 0 42 0], 0.2, []);
