function c = volcodes(varargin)
% VOLCODES  The numbers through which VOLFIT speaks to VOLENGINE.
%
%   c = volcodes()
%
%   The models, distributions and mean models by name with their codes,
%   the positions of VOLENGINE's setup and info vectors, and the
%   statuses of a fit with their messages.  Written by
%   scripts/gen_codes.sh from the table estimation/engine/codes.txt,
%   which the engine's header is written from too: edit the table.
%
%   See also VOLFIT, VOLENGINE.

if nargin > 0
  error('vol:volcodes:usage', 'volcodes: it takes no arguments: c = volcodes().');
end
% Made once a session: VOLFIT asks for it on every fit.
persistent codes
if isempty(codes)
  codes.models = {'garch', 'gjr', 'tarch', 'egarch', 'aparch', 'garch-m', 'nagarch', 'cgarch', 'igarch', 'figarch'};
  codes.model_codes = [1 2 3 4 5 6 7 8 9 10];
  codes.model_labels = {'GARCH', 'GJR', 'TARCH', 'EGARCH', 'APARCH', 'GARCH-M', 'NAGARCH', 'CGARCH', 'IGARCH', 'FIGARCH'};
  codes.asymmetric = logical([0 1 1 1 1 0 0 0 0 0]);
  codes.own = {'', '', '', '', 'delta', 'lambda', 'theta', 'rho,phi', '', 'd'};
  codes.presamples = [2 3 3 1 3 1 2 2 2 1];
  codes.equalities = [0 0 0 0 0 0 0 0 1 0];  % how many equalities hold among the parameters
  codes.dists = {'normal', 't', 'ged', 'skewt', 'snorm', 'sstd', 'sged', 'jsu', 'snig', 'ghst'};
  codes.dist_codes = [0 1 2 3 4 5 6 7 8 9];
  codes.dist_labels = {'normal', 'Student''s t', 'generalised error', 'Hansen''s skewed t', 'skewed normal (halves'' scale ratio xi)', 'skewed t (halves'' scale ratio xi)', 'skewed GED (halves'' scale ratio xi)', 'Johnson''s SU', 'normal inverse Gaussian', 'generalised hyperbolic skewed t'};
  codes.shapes = {{}, {'nu'}, {'nu'}, {'nu', 'skew'}, {'xi'}, {'nu', 'xi'}, {'nu', 'xi'}, {'skew', 'tail'}, {'zeta', 'skew'}, {'nu', 'skew'}};
  codes.skews = {'', '', '', 't', 'normal', 't', 'ged', '', '', ''};  % the symmetric distribution each skews (empty: none)
  codes.means = {'zero', 'constant', 'arma'};
  codes.mean_codes = [0 1 2];
  codes.status.converged = 0;
  codes.status.iteration_limit = 1;
  codes.status.optimiser_failed = 2;
  codes.status.not_concave = 3;
  codes.status.stopped_short = 4;
  codes.status.evaluated = 5;
  codes.status.infeasible = 6;
  codes.status.outside_space = 7;
  codes.status.fixed_outside = 8;
  codes.status.refused = 9;
  codes.status_messages = {'converged', 'not converged: the evaluation limit was reached', 'not converged: the optimiser failed', 'not converged: the Hessian is not negative definite at the end', 'not converged: stopped short', 'evaluated at the given parameters', 'the likelihood is not defined at the starting values', 'the starting values are outside the parameter space', 'a fixed value is outside the parameter space', 'the series cannot be fitted as it is'};  % by code + 1
  codes.setup.variance = 1;
  codes.setup.dist = 2;
  codes.setup.mean = 3;
  codes.setup.P = 4;
  codes.setup.O = 5;
  codes.setup.Q = 6;
  codes.setup.maxeval = 7;
  codes.setup.optimise = 8;
  codes.setup.stationary = 9;
  codes.setup.delta = 10;
  codes.setup.AR = 11;
  codes.setup.MA = 12;
  codes.setup_count = 12;
  codes.info.loglik = 1;
  codes.info.evaluations = 2;
  codes.info.newton_steps = 3;
  codes.info.status = 4;
  codes.info.decrement = 5;
  codes.info.binding = 6;
  codes.info.held = 7;
  codes.info.persistence = 8;
  codes.info.unconditional = 9;
  codes.info.on_bounds = 10;
  codes.info.persistence_binds = 11;
end
c = codes;
end
