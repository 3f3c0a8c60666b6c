// Maximum-likelihood estimation of one model: starting values, the climb,
// the searches a kinked likelihood needs, Newton steps to finish, and the
// two covariance matrices (Hessian, and the sandwich of Hessian and the
// outer product of each observation's score), in the data's units.
#ifndef VOLK_ENGINE_FIT_H
#define VOLK_ENGINE_FIT_H

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "climb.h"
#include "kinks.h"
#include "problem.h"
#include "result.h"
#include "units.h"

namespace eng {

// The search for the maximum from params: the first climb, the climbs
// from the points the model's home names, the pieces between kinks in mu
// and, where they are cusps, mu held on the best (mu.at: its bounds then
// narrowed to its value until the hold is released).  Every climb takes
// from one budget of evaluations (opt.max_evaluations in all).
inline Climb search(Problem &problem, const std::vector<double> &params, const Options &opt, Hold &mu)
{
    Climb c = climb(problem, params, opt);
    if (!opt.optimise)
        return c;
    const Model &model = problem.model();
    std::vector<double> from;
    for (int round = 0; with_variance(
             model.variance, [&](auto home) { return home.restart(model, round, c.params, problem.lower(), from); });
         ++round) {
        if (!problem.feasible(from.data()))
            break;
        Climb other = climb(problem, from, opt);
        if (other.ll > c.ll)
            c = std::move(other);
    }
    const int im = model.i_mu();
    const bool mu_free = im >= 0 && problem.lower()[im] < problem.upper()[im];
    if (mu_free && kinked_in_mu(model, c.params)) {
        for (int round = 0; round < 4 && better_piece(problem, c, from); ++round) {
            Climb next = climb(problem, from, opt);
            if (!(next.ll > c.ll))
                break;
            c = std::move(next);
        }
    }
    // On a cusp, mu stays held for the covariances and the status: its own
    // variances are not defined.  A free climb may end on the cusp itself
    // (mu within rounding of an observation) with a log-likelihood a
    // rounding error above the held climb's: the held one counts unless
    // the free one, or a free climb from a piece beside the cusp, is
    // higher by more than 1e-9.
    if (!(mu_free && cusped(model, c.params)))
        return c;
    Climb at = best_cusp(problem, c, opt);
    if (!(at.ll >= c.ll - 1e-9))
        return c;
    // A free climb beside the cusp that does better ends on a smooth
    // maximum, or near a better cusp, which is then searched from there.
    for (int round = 0; round < 4; ++round) {
        Climb beside = best_beside(problem, at, opt);
        if (!(beside.ll > at.ll + 1e-9))
            break;
        Climb next = best_cusp(problem, beside, opt);
        if (!(next.ll >= beside.ll - 1e-9))
            return beside;
        at = std::move(next);
    }
    mu.at(at.params[im]);
    return at;
}

// The covariances of the estimates at the climb's end c (into r's vcov,
// vcov_robust, fixed, on_bounds, decrement and active), and the Newton
// step there for the verdict.  They want the Hessian where the steps
// ended; an exact Hessian comes with the scores' outer product in the same
// pass.  A climb that took no step since its last Hessian (since is 0)
// holds it at these parameters, with its retries already run: taken again
// under the same bounds it would give the same bits, so it is kept (an
// evaluation at given parameters took it twice).
inline NewtonStep covariances(Problem &problem, Climb &c, bool held, Result &r)
{
    const int n = problem.n();
    const std::vector<double> &params = c.params;
    Eigen::MatrixXd &H = c.H;
    NewtonStep step = c.step;
    Eigen::MatrixXd J;
    const bool exact = problem.exact_hessian(params.data(), H, &J);
    if (exact)
        step = newton_step(problem, params, c.g, H);
    else if (c.since > 1e-12 || (!step.ok && (c.since > 0.0 || held)))
        step = hessian_step(problem, params, c.g, H);
    r.decrement = step.decrement;
    r.active = step.active;
    // The covariances of the free parameters: not a mu held on a cusp, nor
    // a parameter on one of its bounds, whose rows and columns are 0 until
    // the change of units, then NaN (the usual standard errors do not hold
    // there).
    // A model kinked in mu takes its curvature in mu across the kinks (a
    // copy of H: the climb keeps its own for the verdict).
    const int im = problem.model().i_mu();
    const bool kinked = im >= 0 && problem.lower()[im] < problem.upper()[im] && kinked_in_mu(problem.model(), params);
    Eigen::MatrixXd across;
    if (kinked) {
        across = H;
        curvature_across_kinks(problem, params, across);
    }
    const Eigen::MatrixXd &Hc = kinked ? across : H;
    std::vector<int> f;
    for (int i = 0; i < n; ++i) {
        if (problem.lower()[i] == problem.upper()[i]) {  // held on a cusp or by the caller: no constraint
            r.fixed.push_back(i);
            --r.active;
        } else if (problem.bound_side(i, params[i])) {
            r.fixed.push_back(i);
            r.on_bounds.push_back(i);
        } else
            f.push_back(i);
    }
    const int nf = static_cast<int>(f.size());
    Eigen::MatrixXd Hf(nf, nf);
    for (int a = 0; a < nf; ++a)
        for (int b = 0; b < nf; ++b)
            Hf(a, b) = Hc(f[a], f[b]);
    r.vcov = Eigen::MatrixXd::Constant(n, n, std::numeric_limits<double>::quiet_NaN());
    r.vcov_robust = r.vcov;
    // Under equalities, the covariances on the plane they leave the free
    // parameters: Z (Z' (-H) Z)^-1 Z', Z a basis of it.
    const std::vector<Linear> &equal = problem.equalities();
    r.active -= static_cast<int>(equal.size());  // they always hold: not a binding constraint
    const bool plane = nf > 0 && !equal.empty();
    Eigen::MatrixXd Z;
    if (plane) {
        Eigen::MatrixXd A(static_cast<int>(equal.size()), nf);
        for (int e = 0; e < A.rows(); ++e)
            for (int a = 0; a < nf; ++a)
                A(e, a) = equal[e].c[f[a]];
        Z = Eigen::FullPivLU<Eigen::MatrixXd>(A).kernel();
    }
    const Eigen::MatrixXd M = plane ? Eigen::MatrixXd(-(Z.transpose() * Hf * Z)) : Eigen::MatrixXd(-Hf);
    Eigen::LDLT<Eigen::MatrixXd> ldlt(M);
    if (ldlt.info() == Eigen::Success && ldlt.isPositive()) {
        if (!r.fixed.empty()) {
            r.vcov.setZero();
            r.vcov_robust.setZero();
        }
        const Eigen::MatrixXd Mi = ldlt.solve(Eigen::MatrixXd::Identity(M.rows(), M.rows()));
        const Eigen::MatrixXd V = plane ? Eigen::MatrixXd(Z * Mi * Z.transpose()) : Mi;
        if (!exact)
            J = problem.score_outer(params.data());
        Eigen::MatrixXd Jf(nf, nf);
        for (int a = 0; a < nf; ++a)
            for (int b = 0; b < nf; ++b)
                Jf(a, b) = J(f[a], f[b]);
        const Eigen::MatrixXd Vr = V * Jf * V;
        for (int a = 0; a < nf; ++a)
            for (int b = 0; b < nf; ++b) {
                r.vcov(f[a], f[b]) = V(a, b);
                r.vcov_robust(f[a], f[b]) = Vr(a, b);
            }
    }
    return step;
}

// How the fit ended, from the climb's status and the Newton step at its
// end.  Where the likelihood has a kink (a residual at zero under |e|
// terms, or GED errors with a power below 2), the Newton model fails at
// the maximum itself: the steps stop making progress (none raises the
// likelihood, or the decrement stops falling) while the decrement stays
// above the tolerance.  Such a point counts as converged when the
// decrement promises less than 1e-6.  A climb the budget cut short counts
// as converged only where it had reached the maximum all the same.
inline Status verdict(const Climb &c, const NewtonStep &step, const Options &opt)
{
    if (opt.optimise && (c.status == IterationLimit || c.spent))
        return step.ok && step.decrement <= opt.decrement_tolerance ? Converged : IterationLimit;
    if (opt.optimise && c.status == Converged) {
        if (!step.ok)
            return NotConcave;
        if (!(step.decrement <= opt.decrement_tolerance) && !(c.blocked && step.decrement <= 2e-6))
            return StoppedShort;
    }
    return c.status;
}

// The fit from params: the search, the covariances and the verdict, then
// the series at the estimates (the Hessian for the covariances comes
// beyond the budget of evaluations).
inline Result fit(Problem &problem, std::vector<double> params, const Options &opt)
{
    Result r;
    if (!std::isfinite(problem.value(params.data()))) {
        r.theta = params;
        r.status = Infeasible;
        return r;
    }
    const int im = problem.model().i_mu();
    Hold mu(problem, im);
    Climb c = search(problem, params, opt, mu);
    if (mu.holding())
        r.held = im;
    r.newton_steps = c.newton_steps;
    const NewtonStep step = covariances(problem, c, mu.holding(), r);
    r.persistence_binds = problem.persistence_binds(c.params.data());
    r.status = verdict(c, step, opt);
    mu.release();
    r.theta = c.params;
    r.loglik = c.ll;
    r.persistence = problem.persistence(r.theta.data());
    r.evaluations = problem.evaluations();
    problem.series(r.theta.data(), r.h, r.z);
    if (opt.scores)
        r.scores = problem.scores(r.theta.data());
    return r;
}

// The estimation in the data's units: the fit of y / c from theta0 (in the
// data's units; none: the engine's own start), its results turned back.
// Where no optimisation is asked for, the parameters returned are theta0
// itself.
inline Result estimate(Model model, const double *y, const double *theta0, const Options &opt,
                       const double *fixed = nullptr)
{
    const int n = model.n();
    double c = data_unit(y, model.T);
    // A parameter held at a value in the data's units is held at one value
    // in the fit's units only where its change of units involves no other
    // parameter (not EGARCH's omega with betas, nor APARCH's with its
    // power estimated): else the fit runs in the data's own units.
    auto is_fixed = [&](int i) { return fixed && !std::isnan(fixed[i]); };
    if (fixed) {
        std::vector<double> probe(n, 1.0);
        const Eigen::MatrixXd J = to_units(model, c, probe);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                if (is_fixed(i) && j != i && J(i, j) != 0.0)
                    c = 1.0;
    }
    std::vector<double> yc(y, y + model.T);
    for (double &v : yc)
        v /= c;
    for (int i = 0; i < model.presamples; ++i)
        model.presample[i] /= c * c;
    Problem problem(model, yc.data());
    if (fixed) {
        std::vector<double> held(n, 1.0);
        for (int i = 0; i < n; ++i)
            if (is_fixed(i))
                held[i] = fixed[i];
        to_units(model, 1.0 / c, held);
        for (int i = 0; i < n; ++i) {
            if (!is_fixed(i))
                continue;
            if (!(held[i] >= problem.lower()[i] && held[i] <= problem.upper()[i])) {
                Result r;
                r.status = FixedOutside;
                r.held = i;
                return r;
            }
            problem.set_bounds(i, held[i], held[i]);
        }
    }
    std::vector<double> params;
    if (theta0) {
        params.assign(theta0, theta0 + model.n());
        to_units(model, 1.0 / c, params);
        hold(problem, params);
        if (opt.optimise && !problem.feasible(params.data())) {
            Result r;
            r.status = OutsideSpace;
            return r;
        }
    } else {
        params = start(problem);
    }
    Result r = fit(problem, params, opt);
    if (r.status == Infeasible)
        return r;
    const Eigen::MatrixXd J = to_units(model, c, r.theta);
    if (theta0 && !opt.optimise)
        r.theta.assign(theta0, theta0 + model.n());
    r.vcov = J * r.vcov * J.transpose();
    r.vcov_robust = J * r.vcov_robust * J.transpose();
    for (int i : r.fixed)
        for (Eigen::MatrixXd *V : {&r.vcov, &r.vcov_robust}) {
            V->row(i).setConstant(std::numeric_limits<double>::quiet_NaN());
            V->col(i).setConstant(std::numeric_limits<double>::quiet_NaN());
        }
    r.loglik -= model.n_obs() * crm::log(c);
    r.unconditional = with_variance(
        model.variance, [&](auto home) { return home.unconditional(model, r.theta.data(), r.persistence); });
    for (double &v : r.h)
        v *= c * c;
    // The scores in the data's units: the fit's times J^-1 (a score is a
    // row of derivatives, and the parameters moved by J).
    if (r.scores.size() > 0)
        r.scores = (J.transpose().partialPivLu().solve(r.scores.transpose())).transpose();
    return r;
}

}  // namespace eng

#endif
