// The one door to NLopt's SLSQP for both engines: minimise f from x under
// the bounds, inequality constraints c(x) <= 0 and equalities e(x) = 0,
// each with its exact
// gradient, within a number of evaluations, and say how it ended in the
// engines' words (codes.txt).
#ifndef VOLK_ENGINE_SLSQP_H
#define VOLK_ENGINE_SLSQP_H

#include <nlopt.h>

#include <vector>

#include "codes.h"

namespace eng {

// A function and its gradient, as NLopt calls it.
struct Function {
    nlopt_func f;
    void *data;
};

// When the search stops: the relative change of f, and of x.  The
// univariate fits stop tighter: their Newton steps finish from where the
// search ends, and the two engines' results are kept as they were tuned.
struct Tolerances {
    double f_rel, x_rel;
};
inline constexpr Tolerances kUnivariateTolerances{1e-13, 1e-10};
inline constexpr Tolerances kMultivariateTolerances{1e-12, 1e-9};

// SLSQP from x (n entries, overwritten by the end point): Converged,
// IterationLimit when the evaluations ran out, OptimiserFailed when NLopt
// failed (a stop by rounding counts as converged).
inline Status slsqp(int n, const double *lower, const double *upper, Function objective,
                    const std::vector<Function> &constraints, Tolerances tol, int evaluations, double *x,
                    const std::vector<Function> &equalities = {})
{
    nlopt_opt o = nlopt_create(NLOPT_LD_SLSQP, static_cast<unsigned>(n));
    nlopt_set_lower_bounds(o, lower);
    nlopt_set_upper_bounds(o, upper);
    nlopt_set_min_objective(o, objective.f, objective.data);
    for (const Function &c : constraints)
        nlopt_add_inequality_constraint(o, c.f, c.data, 0.0);
    for (const Function &e : equalities)
        nlopt_add_equality_constraint(o, e.f, e.data, 0.0);
    nlopt_set_ftol_rel(o, tol.f_rel);
    nlopt_set_xtol_rel(o, tol.x_rel);
    nlopt_set_maxeval(o, evaluations);
    double f = 0.0;
    const nlopt_result res = nlopt_optimize(o, x, &f);
    nlopt_destroy(o);
    return res == NLOPT_MAXEVAL_REACHED               ? IterationLimit
           : res < 0 && res != NLOPT_ROUNDOFF_LIMITED ? OptimiserFailed
                                                      : Converged;
}

}  // namespace eng

#endif
