// The climb to a maximum: the optimiser (NLopt's SLSQP on the exact
// gradient) under the bounds and constraints, then Newton steps until the
// Newton decrement is below tolerance.  It names no model.
#ifndef VOLK_ENGINE_CLIMB_H
#define VOLK_ENGINE_CLIMB_H

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "newton.h"
#include "problem.h"
#include "result.h"
#include "slsqp.h"

namespace eng {

namespace detail {

// The optimiser asks again for the point its line search accepted, now
// with the gradient: the last evaluation, with its gradient, is kept.
struct Objective {
    Problem *problem;
    double scale;              // minimises -loglik / T
    std::vector<double> x, g;  // the last point evaluated, its gradient
    double ll = 0.0;
};

inline double objective(unsigned n, const double *x, double *grad, void *data)
{
    Objective &o = *static_cast<Objective *>(data);
    if (!std::equal(x, x + n, o.x.begin())) {
        o.x.assign(x, x + n);
        o.ll = o.problem->gradient(x, o.g.data());
    }
    if (!std::isfinite(o.ll))
        return std::numeric_limits<double>::max();
    if (grad)
        for (unsigned i = 0; i < n; ++i)
            grad[i] = -o.g[i] * o.scale;
    return -o.ll * o.scale;
}

// Constraint k of a problem, c . x - b, for the optimiser.
struct Constraint {
    const Problem *problem;
    int k;
};

inline double constraint(unsigned n, const double *x, double *grad, void *data)
{
    const Constraint &at = *static_cast<const Constraint *>(data);
    const Linear &l = at.problem->constraint(at.k, x, grad);
    double v = -l.b;
    for (unsigned i = 0; i < n; ++i)
        v += l.c[i] * x[i];
    return v;
}

}  // namespace detail
// Where a climb ended: the point, its log-likelihood, gradient and
// Hessian, and the Newton step from there.
struct Climb {
    std::vector<double> params, g;
    double ll = -std::numeric_limits<double>::infinity();
    Eigen::MatrixXd H;
    NewtonStep step;
    double since = 0.0;    // the decrements of the steps taken since H was taken
    bool blocked = false;  // the steps stopped making progress
    bool spent = false;    // the evaluations allowed ran out before the steps ended
    int newton_steps = 0;
    Status status = Evaluated;
};

// SLSQP from params (unless newton_only), then Newton steps in the subspace
// the binding constraints leave free, until the decrement is below
// tolerance, within the fit's budget of evaluations (its total: a climb
// takes what the climbs before it have left).
inline Climb climb(Problem &problem, std::vector<double> params, const Options &opt, bool newton_only = false)
{
    Climb c;
    const int n = problem.n(), budget = opt.max_evaluations;
    if (newton_only) {
        c.status = Converged;
    } else if (opt.optimise && problem.evaluations() >= budget) {
        c.status = IterationLimit;
        c.spent = true;
    } else if (opt.optimise) {
        detail::Objective obj{&problem, 1.0 / problem.model().n_obs(), std::vector<double>(n, std::nan("")),
                              std::vector<double>(n)};
        // The inequalities, then each equality once (the first of its pair
        // of rows, c . x - b).
        const int inequalities = problem.inequality_count();
        std::vector<detail::Constraint> constraints;
        for (int k = 0; k < problem.constraint_count(); k += k < inequalities ? 1 : 2)
            constraints.push_back({&problem, k});
        std::vector<Function> cs, es;
        for (detail::Constraint &k : constraints)
            (k.k < inequalities ? cs : es).push_back({detail::constraint, &k});
        c.status = slsqp(n, problem.lower().data(), problem.upper().data(), {detail::objective, &obj}, cs,
                         kUnivariateTolerances, budget - problem.evaluations(), params.data(), es);
    }
    std::vector<double> &g = c.g;
    g.resize(n);
    double ll = problem.gradient(params.data(), g.data());
    Eigen::MatrixXd &H = c.H;
    NewtonStep step = hessian_step(problem, params, g, H);
    // Newton steps on the Hessian of the starting point, taken anew only
    // while the steps are long.  Near the optimum (a decrement below 1e-8)
    // a full step is taken even when the change in the log-likelihood is
    // lost in its rounding; the steps end when the decrement stops falling.
    for (int k = 0; opt.optimise && k < 50 && step.ok && step.decrement > 1e-24; ++k) {
        if (problem.evaluations() >= budget) {
            c.spent = true;
            break;
        }
        const bool close = step.decrement < 1e-8;
        // A step along a binding persistence constraint whose weights move
        // with the shapes leaves it by its curvature: the betas take the
        // excess back.
        const bool on_persistence = problem.persistence_binds(params.data());
        bool moved = false;
        for (double t = 1.0; t > 1e-6; t *= 0.5) {
            std::vector<double> x(n), gx(n);
            for (int i = 0; i < n; ++i)
                x[i] = params[i] + t * step.d[i];
            if (!problem.feasible(x.data()) && !(on_persistence && problem.restore_persistence(x)))
                continue;
            const double lx = problem.gradient(x.data(), gx.data());
            if (std::isfinite(lx) && (lx >= ll || close)) {
                params = x;
                g = gx;
                ll = lx;
                moved = true;
                break;
            }
        }
        if (!moved) {
            c.blocked = true;
            break;
        }
        ++c.newton_steps;
        c.since = close ? c.since + step.decrement : 0.0;
        const NewtonStep next = close ? newton_step(problem, params, g, H) : hessian_step(problem, params, g, H);
        const bool stalled = close && !(next.decrement < 0.5 * step.decrement);
        step = next;
        if (stalled) {
            c.blocked = true;
            break;
        }
    }
    c.params = params;
    c.ll = ll;
    c.step = step;
    return c;
}

}  // namespace eng

#endif
