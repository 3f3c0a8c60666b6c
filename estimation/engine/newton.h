// The Hessian of the log-likelihood and the Newton step under the binding
// constraints.
#ifndef VOLK_ENGINE_NEWTON_H
#define VOLK_ENGINE_NEWTON_H

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "problem.h"

namespace eng {

// The Hessian of the log-likelihood: exact where the model has it (and
// then *exact set), else by central differences of its exact gradient,
// symmetrised.
inline Eigen::MatrixXd hessian(Problem &problem, const std::vector<double> &params, double step = 1e-5,
                               bool *exact = nullptr)
{
    const int n = problem.n();
    Eigen::MatrixXd H(n, n);
    const bool known = problem.exact_hessian(params.data(), H);
    if (exact)
        *exact = known;
    if (known)
        return H;
    std::vector<double> x = params, gp(n), gm(n);
    for (int i = 0; i < n; ++i) {
        const double h = step * std::max(std::fabs(params[i]), 1e-2);
        x[i] = params[i] + h;
        const double lp = problem.gradient(x.data(), gp.data());
        x[i] = params[i] - h;
        const double lm = problem.gradient(x.data(), gm.data());
        x[i] = params[i];
        if (std::isfinite(lp) && std::isfinite(lm)) {
            for (int j = 0; j < n; ++j)
                H(j, i) = (gp[j] - gm[j]) / (2.0 * h);
        } else {
            // One side is outside where the likelihood is defined.
            std::vector<double> g0(n);
            problem.gradient(params.data(), g0.data());
            const bool plus = std::isfinite(lp);
            for (int j = 0; j < n; ++j)
                H(j, i) = plus ? (gp[j] - g0[j]) / h : (g0[j] - gm[j]) / h;
        }
    }
    return 0.5 * (H + H.transpose());
}

// A Newton step that keeps the binding constraints: the bounds a
// parameter sits on and the linear constraints that hold with equality,
// each kept only while the gradient presses against it.
struct NewtonStep {
    bool ok = false;  // the Hessian is negative definite on the free subspace
    Eigen::VectorXd d;
    double decrement = std::numeric_limits<double>::quiet_NaN();
    int active = 0;  // constraints held
};

inline NewtonStep newton_step(const Problem &problem, const std::vector<double> &params, const std::vector<double> &g,
                              const Eigen::MatrixXd &H)
{
    const int n = problem.n();
    const Eigen::VectorXd gv = Eigen::Map<const Eigen::VectorXd>(g.data(), n);
    // Rows c of the binding constraints c . params <= b, oriented outward; first
    // those that stay: of parameters held at a value (both bounds there),
    // and of the equalities.
    std::vector<Eigen::VectorXd> rows;
    for (int i = 0; i < n; ++i)
        if (problem.lower()[i] == problem.upper()[i]) {
            rows.push_back(Eigen::VectorXd::Unit(n, i));
        }
    for (const Linear &e : problem.equalities())
        rows.push_back(Eigen::Map<const Eigen::VectorXd>(e.c.data(), n));
    const int held = static_cast<int>(rows.size());
    for (int i = 0; i < n; ++i)
        if (const int side = problem.bound_side(i, params[i])) {
            Eigen::VectorXd c = Eigen::VectorXd::Zero(n);
            c[i] = side;
            rows.push_back(c);
        }
    Eigen::VectorXd gradient(n);
    for (int k = 0; k < problem.inequality_count(); ++k) {
        const Linear &l = problem.constraint(k, params.data(), gradient.data());
        if (problem.level(l, params.data()) >= l.b - problem.binding_tolerance(k))
            rows.push_back(gradient);
    }
    NewtonStep step;
    for (int round = 0; round <= n; ++round) {
        const int k = static_cast<int>(rows.size());
        Eigen::MatrixXd Z;  // a basis of the directions the constraints leave free
        if (k == 0) {
            Z = Eigen::MatrixXd::Identity(n, n);
        } else {
            Eigen::MatrixXd A(k, n);
            for (int j = 0; j < k; ++j)
                A.row(j) = rows[j].transpose();
            Z = Eigen::FullPivLU<Eigen::MatrixXd>(A).kernel();
            if (Z.cols() == 1 && Z.norm() == 0.0)
                Z.resize(n, 0);
        }
        const Eigen::MatrixXd Hr = -(Z.transpose() * H * Z);
        const Eigen::VectorXd gr = Z.transpose() * gv;
        Eigen::LDLT<Eigen::MatrixXd> ldlt(Hr);
        step.ok = Z.cols() == 0 || (ldlt.info() == Eigen::Success && ldlt.isPositive());
        if (!step.ok)
            return step;
        const Eigen::VectorXd dz = Z.cols() ? Eigen::VectorXd(ldlt.solve(gr)) : Eigen::VectorXd();
        step.d = Z.cols() ? Eigen::VectorXd(Z * dz) : Eigen::VectorXd::Zero(n);
        step.decrement = Z.cols() ? gr.dot(dz) : 0.0;
        step.active = k;
        if (k == 0)
            return step;
        // The multipliers mu of g + H d = A' mu; a constraint with mu < 0
        // does not hold the point back: drop the most negative and solve
        // again.
        Eigen::MatrixXd At(n, k);
        for (int j = 0; j < k; ++j)
            At.col(j) = rows[j];
        const Eigen::VectorXd mu = At.colPivHouseholderQr().solve(gv + H * step.d);
        int worst = -1;
        for (int j = held; j < k; ++j)
            if (mu[j] < 0 && (worst < 0 || mu[j] < mu[worst]))
                worst = j;
        if (worst < 0)
            return step;
        rows.erase(rows.begin() + worst);
    }
    return step;
}

// The Hessian at params into H, and the Newton step on it.  Under GED errors
// with a power below 2 the curvature is infinite where a residual is zero.
// Central differences whose steps cross a residual near zero average that
// curvature over a reach that differs from one parameter's column to the
// next, and the symmetrised matrix can be indefinite at a maximum: they
// are taken again with steps a thousand times shorter, and once more.
inline NewtonStep hessian_step(Problem &problem, const std::vector<double> &params, const std::vector<double> &g,
                               Eigen::MatrixXd &H)
{
    bool exact = false;
    H = hessian(problem, params, 1e-5, &exact);
    NewtonStep step = newton_step(problem, params, g, H);
    for (double reach = 1e-8; !step.ok && !exact && reach > 1e-12; reach *= 1e-3) {
        H = hessian(problem, params, reach);
        step = newton_step(problem, params, g, H);
    }
    return step;
}

}  // namespace eng

#endif
