// Maximum-likelihood estimation of one model: starting values, the
// constrained optimisation (NLopt's SLSQP on the exact gradient), Newton
// steps on the exact gradient's finite-difference Hessian to finish, and
// the two covariance matrices (Hessian, and the sandwich of Hessian and
// the outer product of each observation's score).
#ifndef VOLK_ENGINE_FIT_H
#define VOLK_ENGINE_FIT_H

#include <nlopt.h>

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "gradient.h"
#include "model.h"

namespace eng {

// How a fit ended; the host-side code turns these into its messages.
enum Status {
    Converged = 0,      // the Newton decrement is below the tolerance
    IterationLimit = 1, // the optimiser used all its evaluations
    OptimiserFailed = 2,
    NotConcave = 3,     // the Hessian is not negative definite at the end
    StoppedShort = 4,   // Newton steps could not bring the decrement down
    Evaluated = 5,      // no optimisation asked for: values at the given point
    Infeasible = 6,     // the likelihood is not defined at the starting point
    OutsideSpace = 7,   // the starting point given is outside the parameter space
};

struct Options {
    int max_evaluations = 2000;
    bool optimise = true;
    double decrement_tolerance = 1e-10;  // on the Newton decrement, in log-likelihood units
};

struct Result {
    std::vector<double> theta;
    double loglik = std::numeric_limits<double>::quiet_NaN();
    int evaluations = 0;  // likelihood evaluations with gradient
    int newton_steps = 0;
    Status status = OptimiserFailed;
    double decrement = std::numeric_limits<double>::quiet_NaN();
    int active = 0;  // constraints binding at the end
    int held = -1;   // a parameter held on a cusp, which has no variance
    Eigen::MatrixXd vcov, vcov_robust;
    std::vector<double> h, z;  // T entries each
};

// The likelihood of one model on one series, evaluated as a value or with
// its gradient, and the bounds and linear constraints of its parameters.
class Problem {
public:
    Problem(const Model &s, const double *y) : s_(s), y_(y), grad_(make_gradient(s, y)), w_(s)
    {
        double mean = 0.0, ss = 0.0;
        for (int t = 0; t < s.T; ++t)
            mean += y[t];
        mean /= s.T;
        for (int t = 0; t < s.T; ++t)
            ss += kern::sq(y[t] - mean);
        mean_ = mean;
        var_ = ss / s.T > 0.0 ? ss / s.T : 1.0;
        bounds();
    }

    const Model &model() const { return s_; }
    int n() const { return s_.n(); }
    double mean() const { return mean_; }
    double var() const { return var_; }
    const std::vector<double> &lower() const { return lo_; }
    const std::vector<double> &upper() const { return hi_; }
    int evaluations() const { return evals_; }
    const double *data() const { return y_; }
    void set_bounds(int i, double lo, double hi)
    {
        lo_[i] = lo;
        hi_[i] = hi;
    }

    double value(const double *th) { return grad_->value(th); }

    // The log-likelihood and its gradient g (n entries).
    double gradient(const double *th, double *g)
    {
        ++evals_;
        return grad_->eval(th, g);
    }

    Eigen::MatrixXd score_outer(const double *th) { return grad_->score_outer(th); }

    // The exact Hessian, and with J the scores' outer product, where the
    // model has them (one pass, counted as an evaluation).
    bool exact_hessian(const double *th, Eigen::MatrixXd &H, Eigen::MatrixXd *J = nullptr)
    {
        if (!grad_->hessian(th, H, J))
            return false;
        ++evals_;
        return true;
    }

    // Variances and standardised residuals at th.
    void series(const double *th, std::vector<double> &h, std::vector<double> &z)
    {
        loglik(s_, y_, th, w_);
        const int m = s_.m();
        h.assign(s_.n_obs(), 0.0);
        z.assign(s_.n_obs(), 0.0);
        for (int t = 0; t < s_.n_obs(); ++t) {
            h[t] = w_.h[m + t];
            z[t] = w_.e[m + t] / std::sqrt(h[t]);
        }
    }

    // The linear inequality constraints c . th <= b: the alpha and gamma
    // of each lag keep the variance positive on days of negative
    // residuals (alpha + gamma >= 0), and the persistence stays below 1.
    struct Linear {
        std::vector<double> c;
        double b;
    };
    const std::vector<Linear> &constraints() const { return cons_; }

    bool feasible(const double *th) const
    {
        for (int i = 0; i < n(); ++i)
            if (!(th[i] >= lo_[i] && th[i] <= hi_[i]))
                return false;
        for (const Linear &l : cons_) {
            double v = 0.0;
            for (int i = 0; i < n(); ++i)
                v += l.c[i] * th[i];
            if (v > l.b + 1e-9)
                return false;
        }
        return true;
    }

private:
    void bounds()
    {
        const int n = s_.n();
        const double inf = std::numeric_limits<double>::infinity();
        lo_.assign(n, -inf);
        hi_.assign(n, inf);
        shape_bounds();
        // Each AR and MA coefficient inside (-1, 1).
        for (int i = s_.i_ar(); i < s_.i_omega(); ++i) {
            lo_[i] = -0.999;
            hi_[i] = 0.999;
        }
        if (s_.variance == Egarch) {
            // The log-variance is positive whatever the coefficients; the
            // sum of the betas stays below 1 for a stationary model.
            lo_[s_.i_omega()] = -50.0;
            hi_[s_.i_omega()] = 50.0;
            for (int i = s_.i_alpha(); i < s_.i_beta(); ++i) {
                lo_[i] = -5.0;
                hi_[i] = 5.0;
            }
            for (int j = 0; j < s_.Q; ++j) {
                lo_[s_.i_beta() + j] = -1.0;
                hi_[s_.i_beta() + j] = 1.0;
            }
            for (int k = 0; k < s_.kv; ++k) {
                lo_[s_.i_xv() + k] = -50.0;
                hi_[s_.i_xv() + k] = 50.0;
            }
            persistence(0.0, 0.0);
            return;
        }
        // The constant is on the scale of the variance, of the standard
        // deviation for the threshold model of the standard deviation, and
        // of a power of it for the APARCH model (a power from 0.2 to 4).
        const double scale = s_.variance == Tarch ? std::sqrt(var_) : var_;
        lo_[s_.i_omega()] = s_.variance == Aparch ? 1e-10 * std::min(1.0, scale * scale) : 1e-10 * scale;
        hi_[s_.i_omega()] = s_.variance == Aparch ? 100.0 * std::max(1.0, scale * scale) : 100.0 * scale;
        if (s_.delta_estimated()) {
            lo_[s_.i_delta()] = 0.2;
            hi_[s_.i_delta()] = 4.0;
        }
        if (s_.variance == Garchm) {
            lo_[s_.i_lambda()] = -10.0;
            hi_[s_.i_lambda()] = 10.0;
        }
        for (int i = 0; i < s_.P; ++i) {
            lo_[s_.i_alpha() + i] = 0.0;
            hi_[s_.i_alpha() + i] = 1.0;
        }
        for (int i = 0; i < s_.O; ++i) {
            lo_[s_.i_gamma() + i] = i < s_.P ? -1.0 : 0.0;
            hi_[s_.i_gamma() + i] = 1.0;
        }
        for (int j = 0; j < s_.Q; ++j) {
            lo_[s_.i_beta() + j] = 0.0;
            hi_[s_.i_beta() + j] = 1.0;
        }
        for (int i = 0; i < s_.O && i < s_.P; ++i) {
            Linear l{std::vector<double>(n, 0.0), 0.0};
            l.c[s_.i_alpha() + i] = -1.0;
            l.c[s_.i_gamma() + i] = -1.0;
            cons_.push_back(l);
        }
        persistence(1.0, 0.5);
    }

    // The persistence constraint, when asked for: alpha_weight sum(alpha)
    // + gamma_weight sum(gamma) + sum(beta) below 1.
    void persistence(double alpha_weight, double gamma_weight)
    {
        if (!s_.stationary)
            return;
        Linear c{std::vector<double>(s_.n(), 0.0), 1.0 - 1e-8};
        for (int i = 0; i < s_.P; ++i)
            c.c[s_.i_alpha() + i] = alpha_weight;
        for (int i = 0; i < s_.O; ++i)
            c.c[s_.i_gamma() + i] = gamma_weight;
        for (int j = 0; j < s_.Q; ++j)
            c.c[s_.i_beta() + j] = 1.0;
        cons_.push_back(c);
    }

    void shape_bounds()
    {
        const int k = s_.i_shape();
        if (s_.dist == StudentT || s_.dist == SkewT) {
            lo_[k] = 2.05;
            hi_[k] = 300.0;
        } else if (s_.dist == Ged) {
            lo_[k] = 0.25;
            hi_[k] = 20.0;
        }
        if (s_.dist == SkewT) {
            lo_[k + 1] = -0.99;
            hi_[k + 1] = 0.99;
        }
    }

    const Model &s_;
    const double *y_;
    std::unique_ptr<Gradient> grad_;
    Work<double> w_;
    double mean_ = 0.0, var_ = 1.0;
    std::vector<double> lo_, hi_;
    std::vector<Linear> cons_;
    int evals_ = 0;
};

// Starting values: the sample mean, then the best of a small grid of
// persistences and shares of the news terms, with the constant giving the
// sample variance as the unconditional one; a shape near the normal's.
inline std::vector<double> start(Problem &pb)
{
    const Model &s = pb.model();
    std::vector<double> th(pb.n(), 0.0), best;
    double best_ll = -std::numeric_limits<double>::infinity();
    if (s.mean != Zero)
        th[s.i_mu()] = pb.mean();
    const int k = s.i_shape();
    if (s.dist == StudentT || s.dist == SkewT)
        th[k] = 8.0;
    else if (s.dist == Ged)
        th[k] = 1.5;
    if (s.dist == SkewT)
        th[k + 1] = 0.0;
    if (s.delta_estimated())
        th[s.i_delta()] = 2.0;
    auto consider = [&] {
        if (!pb.feasible(th.data()))
            return;
        const double ll = pb.value(th.data());
        if (ll > best_ll) {
            best_ll = ll;
            best = th;
        }
    };
    for (double persistence : {0.9, 0.97, 0.8, 0.99})
        for (double news : {0.05, 0.1, 0.2}) {
            if (s.variance == Egarch) {
                // No sign effect, news on |z|, and the constant that gives
                // the sample variance as the long-run one for normal z.
                for (int i = 0; i < s.P; ++i)
                    th[s.i_alpha() + i] = 0.0;
                for (int i = 0; i < s.O; ++i)
                    th[s.i_gamma() + i] = news / s.O;
                for (int j = 0; j < s.Q; ++j)
                    th[s.i_beta() + j] = persistence / s.Q;
                th[s.i_omega()] = (s.Q > 0 ? 1.0 - persistence : 1.0) * crm::log(pb.var()) -
                                  (s.O > 0 ? news : 0.0) * 0.7978845608028654;
                consider();
                continue;
            }
            const double a = s.O > 0 ? 0.5 * news : news;
            for (int i = 0; i < s.P; ++i)
                th[s.i_alpha() + i] = a / s.P;
            for (int i = 0; i < s.O; ++i)
                th[s.i_gamma() + i] = news / s.O;
            // alpha + gamma / 2 = news on average
            const double used = s.P > 0 || s.O > 0 ? news : 0.0;
            for (int j = 0; j < s.Q; ++j)
                th[s.i_beta() + j] = (persistence - used) / s.Q;
            const double left = s.Q > 0 ? 1.0 - persistence : 1.0 - used;
            const double d = s.variance == Aparch ? (s.delta_estimated() ? 2.0 : s.delta) : 2.0;
            th[s.i_omega()] = s.variance == Tarch ? std::sqrt(pb.var()) * left : crm::pow(pb.var(), d / 2) * left;
            consider();
        }
    return best.empty() ? th : best;
}

namespace detail {

// The optimiser asks again for the point its line search accepted, now
// with the gradient: the last evaluation, with its gradient, is kept.
struct Objective {
    Problem *pb;
    double scale;  // minimises -loglik / T
    std::vector<double> x, g;  // the last point evaluated, its gradient
    double ll = 0.0;
};

inline double objective(unsigned n, const double *x, double *grad, void *data)
{
    Objective &o = *static_cast<Objective *>(data);
    if (!std::equal(x, x + n, o.x.begin())) {
        o.x.assign(x, x + n);
        o.ll = o.pb->gradient(x, o.g.data());
    }
    if (!std::isfinite(o.ll))
        return std::numeric_limits<double>::max();
    if (grad)
        for (unsigned i = 0; i < n; ++i)
            grad[i] = -o.g[i] * o.scale;
    return -o.ll * o.scale;
}

inline double linear(unsigned n, const double *x, double *grad, void *data)
{
    const Problem::Linear &l = *static_cast<const Problem::Linear *>(data);
    double v = -l.b;
    for (unsigned i = 0; i < n; ++i) {
        v += l.c[i] * x[i];
        if (grad)
            grad[i] = l.c[i];
    }
    return v;
}

}  // namespace detail

// The Hessian of the log-likelihood: exact where the model has it (and
// then *exact set), else by central differences of its exact gradient,
// symmetrised.
inline Eigen::MatrixXd hessian(Problem &pb, const std::vector<double> &th, double step = 1e-5,
                               bool *exact = nullptr)
{
    const int n = pb.n();
    Eigen::MatrixXd H(n, n);
    const bool known = pb.exact_hessian(th.data(), H);
    if (exact)
        *exact = known;
    if (known)
        return H;
    std::vector<double> x = th, gp(n), gm(n);
    for (int i = 0; i < n; ++i) {
        const double h = step * std::max(std::fabs(th[i]), 1e-2);
        x[i] = th[i] + h;
        const double lp = pb.gradient(x.data(), gp.data());
        x[i] = th[i] - h;
        const double lm = pb.gradient(x.data(), gm.data());
        x[i] = th[i];
        if (std::isfinite(lp) && std::isfinite(lm)) {
            for (int j = 0; j < n; ++j)
                H(j, i) = (gp[j] - gm[j]) / (2.0 * h);
        } else {
            // One side is outside where the likelihood is defined.
            std::vector<double> g0(n);
            pb.gradient(th.data(), g0.data());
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

inline NewtonStep newton_step(const Problem &pb, const std::vector<double> &th, const std::vector<double> &g,
                              const Eigen::MatrixXd &H)
{
    const int n = pb.n();
    const Eigen::VectorXd gv = Eigen::Map<const Eigen::VectorXd>(g.data(), n);
    // Rows c of the binding constraints c . th <= b, oriented outward; first
    // those of parameters held at a value (both bounds there), which stay.
    std::vector<Eigen::VectorXd> rows;
    for (int i = 0; i < n; ++i)
        if (pb.lower()[i] == pb.upper()[i]) {
            rows.push_back(Eigen::VectorXd::Unit(n, i));
        }
    const int held = static_cast<int>(rows.size());
    for (int i = 0; i < n; ++i) {
        const double tol = 1e-9 * std::max(1.0, std::fabs(th[i]));
        if (pb.lower()[i] == pb.upper()[i])
            continue;
        if (th[i] - pb.lower()[i] <= tol || pb.upper()[i] - th[i] <= tol) {
            Eigen::VectorXd c = Eigen::VectorXd::Zero(n);
            c[i] = th[i] - pb.lower()[i] <= tol ? -1.0 : 1.0;
            rows.push_back(c);
        }
    }
    for (const Problem::Linear &l : pb.constraints()) {
        double v = 0.0;
        for (int i = 0; i < n; ++i)
            v += l.c[i] * th[i];
        if (v >= l.b - 1e-9)
            rows.push_back(Eigen::Map<const Eigen::VectorXd>(l.c.data(), n));
    }
    NewtonStep s;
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
        s.ok = Z.cols() == 0 || (ldlt.info() == Eigen::Success && ldlt.isPositive());
        if (!s.ok)
            return s;
        const Eigen::VectorXd dz = Z.cols() ? Eigen::VectorXd(ldlt.solve(gr)) : Eigen::VectorXd();
        s.d = Z.cols() ? Eigen::VectorXd(Z * dz) : Eigen::VectorXd::Zero(n);
        s.decrement = Z.cols() ? gr.dot(dz) : 0.0;
        s.active = k;
        if (k == 0)
            return s;
        // The multipliers mu of g + H d = A' mu; a constraint with mu < 0
        // does not hold the point back: drop the most negative and solve
        // again.
        Eigen::MatrixXd At(n, k);
        for (int j = 0; j < k; ++j)
            At.col(j) = rows[j];
        const Eigen::VectorXd mu = At.colPivHouseholderQr().solve(gv + H * s.d);
        int worst = -1;
        for (int j = held; j < k; ++j)
            if (mu[j] < 0 && (worst < 0 || mu[j] < mu[worst]))
                worst = j;
        if (worst < 0)
            return s;
        rows.erase(rows.begin() + worst);
    }
    return s;
}

// The Hessian at th into H, and the Newton step on it.  Under GED errors
// with a power below 2 the curvature is infinite where a residual is zero.
// Central differences whose steps cross a residual near zero average that
// curvature over a reach that differs from one parameter's column to the
// next, and the symmetrised matrix can be indefinite at a maximum: they
// are taken again with steps a thousand times shorter, and once more.
inline NewtonStep hessian_step(Problem &pb, const std::vector<double> &th, const std::vector<double> &g,
                               Eigen::MatrixXd &H)
{
    bool exact = false;
    H = hessian(pb, th, 1e-5, &exact);
    NewtonStep s = newton_step(pb, th, g, H);
    for (double step = 1e-8; !s.ok && !exact && step > 1e-12; step *= 1e-3) {
        H = hessian(pb, th, step);
        s = newton_step(pb, th, g, H);
    }
    return s;
}

// Where a climb ended: the point, its log-likelihood, gradient and
// Hessian, and the Newton step from there.
struct Climb {
    std::vector<double> th, g;
    double ll = -std::numeric_limits<double>::infinity();
    Eigen::MatrixXd H;
    NewtonStep step;
    double since = 0.0;    // the decrements of the steps taken since H was taken
    bool blocked = false;  // the steps stopped making progress
    int newton_steps = 0;
    Status status = Evaluated;
};

// SLSQP from th (unless newton_only), then Newton steps in the subspace
// the binding constraints leave free, until the decrement is below
// tolerance.
inline Climb climb(Problem &pb, std::vector<double> th, const Options &opt, int budget, bool newton_only = false)
{
    Climb c;
    const int n = pb.n();
    if (newton_only)
        c.status = Converged;
    else if (opt.optimise) {
        nlopt_opt o = nlopt_create(NLOPT_LD_SLSQP, static_cast<unsigned>(n));
        detail::Objective obj{&pb, 1.0 / pb.model().n_obs(), std::vector<double>(n, std::nan("")), std::vector<double>(n)};
        nlopt_set_lower_bounds(o, pb.lower().data());
        nlopt_set_upper_bounds(o, pb.upper().data());
        nlopt_set_min_objective(o, detail::objective, &obj);
        for (const Problem::Linear &l : pb.constraints())
            nlopt_add_inequality_constraint(o, detail::linear, const_cast<Problem::Linear *>(&l), 0.0);
        nlopt_set_ftol_rel(o, 1e-13);
        nlopt_set_xtol_rel(o, 1e-10);
        nlopt_set_maxeval(o, opt.max_evaluations);
        double f = 0.0;
        const nlopt_result res = nlopt_optimize(o, th.data(), &f);
        nlopt_destroy(o);
        c.status = res == NLOPT_MAXEVAL_REACHED ? IterationLimit : res < 0 && res != NLOPT_ROUNDOFF_LIMITED ? OptimiserFailed : Converged;
    }
    std::vector<double> &g = c.g;
    g.resize(n);
    double ll = pb.gradient(th.data(), g.data());
    Eigen::MatrixXd &H = c.H;
    NewtonStep step = hessian_step(pb, th, g, H);
    // Newton steps on the Hessian of the starting point, taken anew only
    // while the steps are long.  Near the optimum (a decrement below 1e-8)
    // a full step is taken even when the change in the log-likelihood is
    // lost in its rounding; the steps end when the decrement stops falling.
    for (int k = 0; opt.optimise && k < 50 && step.ok && step.decrement > 1e-24 && pb.evaluations() < budget; ++k) {
        const bool close = step.decrement < 1e-8;
        bool moved = false;
        for (double t = 1.0; t > 1e-6; t *= 0.5) {
            std::vector<double> x(n), gx(n);
            for (int i = 0; i < n; ++i)
                x[i] = th[i] + t * step.d[i];
            if (!pb.feasible(x.data()))
                continue;
            const double lx = pb.gradient(x.data(), gx.data());
            if (std::isfinite(lx) && (lx >= ll || close)) {
                th = x;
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
        const NewtonStep next = close ? newton_step(pb, th, g, H) : hessian_step(pb, th, g, H);
        const bool stalled = close && !(next.decrement < 0.5 * step.decrement);
        step = next;
        if (stalled) {
            c.blocked = true;
            break;
        }
    }
    c.th = th;
    c.ll = ll;
    c.step = step;
    return c;
}

// Whether the likelihood has a kink at mu = y(t) for every observation:
// the variance models that take |e| (or |z|), with a constant mean; for
// APARCH, with a power below 2 (between 1 and 2, |e|^delta has a slope
// at 0 but no curvature there, and the pieces between the kinks still
// hold maxima of their own).
inline bool kinked_in_mu(const Model &s, const std::vector<double> &th)
{
    if (!(s.mean == Constant && s.km == 0))
        return false;
    if (s.variance == Aparch)
        return s.power(th.data()) < 2.0;
    return s.variance == Tarch || s.variance == Egarch;
}

// The kinks y(t) within reach below and above mu, nearest first, at most
// keep on each side.
inline void nearest_kinks(const Problem &pb, double mu, double reach, size_t keep, std::vector<double> &lower,
                          std::vector<double> &upper)
{
    const double *y = pb.data();
    for (int t = 0; t < pb.model().T; ++t) {
        if (y[t] < mu && y[t] > mu - reach)
            lower.push_back(y[t]);
        else if (y[t] > mu && y[t] < mu + reach)
            upper.push_back(y[t]);
    }
    std::sort(lower.begin(), lower.end(), [](double a, double b) { return a > b; });
    std::sort(upper.begin(), upper.end());
    lower.resize(std::min(lower.size(), keep));
    upper.resize(std::min(upper.size(), keep));
}

// The likelihood of a model kinked in mu is smooth between the kinks
// y(t), and each piece may hold a local maximum of its own: a climb ends
// on one of them, often a piece or two from the best.  Along the
// profile's direction in mu (the other parameters following mu as the
// Hessian says they do), each piece within three standard errors of mu
// and 16 kinks (about a standard error at T = 2,000) on each side is
// searched for its own maximum: the values at its ends and middle, and at
// the vertex of their parabola where that promises more than the best so
// far.  APARCH with a power above 1, whose kinks are in the curvature
// only, has its maxima a kink from the best: 4 kinks on each side are
// searched.  Returns the best point found if it beats the climb's.
inline bool better_piece(Problem &pb, const Climb &c, std::vector<double> &best)
{
    const int n = pb.n(), im = pb.model().i_mu();
    Eigen::VectorXd v = Eigen::VectorXd::Zero(n);
    v[im] = 1.0;
    double curvature = -c.H(im, im);  // of the profile, along v
    if (n > 1) {
        std::vector<int> r;
        for (int i = 0; i < n; ++i)
            if (i != im)
                r.push_back(i);
        Eigen::MatrixXd Hrr(n - 1, n - 1);
        Eigen::VectorXd hr(n - 1);
        for (int a = 0; a < n - 1; ++a) {
            hr[a] = c.H(r[a], im);
            for (int b = 0; b < n - 1; ++b)
                Hrr(a, b) = c.H(r[a], r[b]);
        }
        Eigen::LDLT<Eigen::MatrixXd> ldlt(-Hrr);
        if (ldlt.info() == Eigen::Success && ldlt.isPositive()) {
            const Eigen::VectorXd w = ldlt.solve(hr);  // the others' response to mu
            for (int a = 0; a < n - 1; ++a)
                v[r[a]] = w[a];
            curvature -= hr.dot(w);
        }
    }
    if (!(curvature > 0.0))
        return false;
    const double mu = c.th[im], reach = 3.0 / std::sqrt(curvature);
    std::vector<double> lower, upper;
    const Model &s = pb.model();
    const bool mild = s.variance == Aparch && s.power(c.th.data()) > 1.0;
    nearest_kinks(pb, mu, reach, mild ? 4 : 16, lower, upper);
    lower.push_back(mu - reach);
    upper.push_back(mu + reach);
    double top = c.ll;
    std::vector<double> x(n);
    auto at = [&](double m) {
        for (int i = 0; i < n; ++i)
            x[i] = c.th[i] + v[i] * (m - mu);
        const double l = pb.feasible(x.data()) ? pb.value(x.data()) : -std::numeric_limits<double>::infinity();
        if (l > top) {
            top = l;
            best = x;
        }
        return l;
    };
    for (const std::vector<double> *side : {&lower, &upper}) {
        double fa = at((*side)[0]);
        for (size_t k = 0; k + 1 < side->size(); ++k) {
            const double a = (*side)[k], b = (*side)[k + 1], h = 0.5 * (b - a);
            const double fm = at(a + h), fb = at(b);
            const double bend = fa - 2.0 * fm + fb;  // h^2 times the second derivative
            if (bend < 0.0) {
                const double s = 0.5 * (fa - fb) / bend;  // the vertex, in units of h from the middle
                if (std::fabs(s) < 1.0 && fm - 0.25 * (fa - fb) * s > top)
                    at(a + h + s * h);
            }
            fa = fb;
        }
    }
    return top > c.ll;
}

// With a power below 1, APARCH's |e|^delta puts a cusp in the likelihood
// at mu = y(t) for every t, with infinite slopes on both sides: most
// maxima in mu sit on the cusps themselves, where no derivative exists,
// though the smooth pieces between them may hold maxima of their own.
inline bool cusped(const Model &s, const std::vector<double> &th)
{
    return kinked_in_mu(s, th) && s.variance == Aparch && s.power(th.data()) < 1.0;
}

// The search of the cusps: the log-likelihood with mu at each of the
// nearest kinks and at its own, if mu is an observation (the others
// held), then from the best eight, Newton steps on the other parameters
// with mu held on its kink (and the optimiser's climb if they fall short
// on the best).  Returns the best of these climbs (its log-likelihood -Inf
// when there is none).
inline Climb best_cusp(Problem &pb, const Climb &c, const Options &opt, int budget)
{
    const int im = pb.model().i_mu();
    std::vector<double> lower, upper;
    nearest_kinks(pb, c.th[im], std::numeric_limits<double>::infinity(), 16, lower, upper);
    lower.insert(lower.end(), upper.begin(), upper.end());
    const double *y = pb.data();
    if (std::find(y, y + pb.model().T, c.th[im]) != y + pb.model().T)
        lower.push_back(c.th[im]);
    std::vector<std::pair<double, double>> ranked;  // value, kink
    std::vector<double> x = c.th;
    for (double k : lower) {
        x[im] = k;
        if (pb.feasible(x.data()))
            ranked.push_back({pb.value(x.data()), k});
    }
    std::sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    Climb best;
    const double lo = pb.lower()[im], hi = pb.upper()[im];
    for (size_t j = 0; j < ranked.size() && j < 8; ++j) {
        if (!std::isfinite(ranked[j].first))
            break;
        x[im] = ranked[j].second;
        pb.set_bounds(im, x[im], x[im]);
        Climb at = climb(pb, x, opt, pb.evaluations() + budget, true);
        if (at.ll > best.ll)
            best = std::move(at);
    }
    // Newton steps alone may fall short on a cusp far from where the climb
    // ended: the best, if not at its maximum, is climbed again by the
    // optimiser, mu still held.
    if (std::isfinite(best.ll) && !(best.step.ok && best.step.decrement <= opt.decrement_tolerance)) {
        x = best.th;
        pb.set_bounds(im, x[im], x[im]);
        Climb again = climb(pb, x, opt, pb.evaluations() + budget);
        if (again.ll >= best.ll)
            best = std::move(again);
    }
    pb.set_bounds(im, lo, hi);
    return best;
}

// Between two cusps the likelihood is smooth, and a piece beside the best
// cusp may hold a maximum of its own above the cusp's: a free climb from
// the middle of each of the two pieces.  Returns the better climb (its
// log-likelihood -Inf when there is none).
inline Climb best_beside(Problem &pb, const Climb &at, const Options &opt, int budget)
{
    const int im = pb.model().i_mu();
    std::vector<double> lower, upper;
    nearest_kinks(pb, at.th[im], std::numeric_limits<double>::infinity(), 1, lower, upper);
    Climb best;
    for (const std::vector<double> *side : {&lower, &upper}) {
        std::vector<double> x = at.th;
        if (side->empty())
            continue;
        x[im] = 0.5 * (x[im] + (*side)[0]);
        if (!pb.feasible(x.data()))
            continue;
        Climb c = climb(pb, x, opt, pb.evaluations() + budget);
        if (c.ll > best.ll)
            best = std::move(c);
    }
    return best;
}

inline Result fit(Problem &pb, std::vector<double> th, const Options &opt)
{
    Result r;
    const int n = pb.n();
    if (!std::isfinite(pb.value(th.data()))) {
        r.theta = th;
        r.status = Infeasible;
        return r;
    }
    // The steps' evaluations are bounded too: ten Hessians beyond the
    // optimiser's budget.
    const int budget = opt.max_evaluations + 10 * (2 * n + 1);
    Climb c = climb(pb, th, opt, budget);
    // APARCH's likelihood may rise to a maximum on the power's lower bound
    // and hold a higher one inside: a climb that ends on the bound climbs
    // again from the powers 0.5 and 1, the others where it ended.
    if (opt.optimise && pb.model().delta_estimated()) {
        const int id = pb.model().i_delta();
        for (double d : {0.5, 1.0}) {
            std::vector<double> x = c.th;
            x[id] = d;
            if (!(c.th[id] <= pb.lower()[id] * (1.0 + 1e-6)) || !pb.feasible(x.data()))
                break;
            Climb other = climb(pb, x, opt, pb.evaluations() + budget);
            if (other.ll > c.ll)
                c = std::move(other);
        }
    }
    if (opt.optimise && kinked_in_mu(pb.model(), c.th)) {
        std::vector<double> from;
        for (int round = 0; round < 4 && better_piece(pb, c, from); ++round) {
            Climb next = climb(pb, from, opt, pb.evaluations() + budget);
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
    const int im = pb.model().i_mu();
    const double mu_lo = im >= 0 ? pb.lower()[im] : 0.0, mu_hi = im >= 0 ? pb.upper()[im] : 0.0;
    bool held = false;
    if (opt.optimise && cusped(pb.model(), c.th)) {
        Climb at = best_cusp(pb, c, opt, budget);
        if (at.ll >= c.ll - 1e-9) {
            // A free climb beside the cusp that does better ends on a smooth
            // maximum, or near a better cusp, which is then searched from
            // there.
            held = true;
            for (int round = 0; round < 4 && held; ++round) {
                Climb beside = best_beside(pb, at, opt, budget);
                if (!(beside.ll > at.ll + 1e-9))
                    break;
                Climb next = best_cusp(pb, beside, opt, budget);
                if (next.ll >= beside.ll - 1e-9) {
                    at = std::move(next);
                } else {
                    c = std::move(beside);
                    held = false;
                }
            }
            if (held) {
                c = std::move(at);
                pb.set_bounds(im, c.th[im], c.th[im]);
            }
        }
    }
    r.status = c.status;
    r.newton_steps = c.newton_steps;
    th = c.th;
    std::vector<double> &g = c.g;
    double ll = c.ll;
    Eigen::MatrixXd &H = c.H;
    NewtonStep step = c.step;
    const double since = c.since;
    const bool blocked = c.blocked;
    // The covariances want the Hessian where the steps ended; an exact
    // Hessian comes with the scores' outer product in the same pass.
    Eigen::MatrixXd J;
    const bool exact = pb.exact_hessian(th.data(), H, &J);
    if (exact)
        step = newton_step(pb, th, g, H);
    else if (since > 1e-12 || !step.ok)
        step = hessian_step(pb, th, g, H);
    r.decrement = step.decrement;
    r.active = step.active;
    // The covariances of the parameters but a mu held on a cusp (its row
    // and column 0 until the change of units, then NaN).
    std::vector<int> f;
    for (int i = 0; i < n; ++i)
        if (!(held && i == im))
            f.push_back(i);
    const int nf = static_cast<int>(f.size());
    Eigen::MatrixXd Hf(nf, nf);
    for (int a = 0; a < nf; ++a)
        for (int b = 0; b < nf; ++b)
            Hf(a, b) = H(f[a], f[b]);
    r.vcov = Eigen::MatrixXd::Constant(n, n, std::numeric_limits<double>::quiet_NaN());
    r.vcov_robust = r.vcov;
    Eigen::LDLT<Eigen::MatrixXd> ldlt(-Hf);
    if (held)
        r.held = im;
    if (ldlt.info() == Eigen::Success && ldlt.isPositive()) {
        if (held) {
            r.vcov.setZero();
            r.vcov_robust.setZero();
        }
        const Eigen::MatrixXd V = ldlt.solve(Eigen::MatrixXd::Identity(nf, nf));
        if (!exact)
            J = pb.score_outer(th.data());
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
    // Where the likelihood has a kink (a residual at zero under |e| terms,
    // or GED errors with a power below 2), the Newton model fails at the
    // maximum itself: the steps stop making progress (none raises the
    // likelihood, or the decrement stops falling) while the decrement stays
    // above the tolerance.  Such a point counts as converged when the
    // decrement promises less than 1e-6.
    if (opt.optimise && r.status == Converged) {
        if (!step.ok)
            r.status = NotConcave;
        else if (!(step.decrement <= opt.decrement_tolerance) && !(blocked && step.decrement <= 2e-6))
            r.status = StoppedShort;
    }
    if (held)
        pb.set_bounds(im, mu_lo, mu_hi);
    r.theta = th;
    r.loglik = ll;
    r.evaluations = pb.evaluations();
    pb.series(th.data(), r.h, r.z);
    return r;
}

// The data's unit: the power of two at or below their standard deviation.
// The engine fits y / c, so that the optimiser, the bounds and the steps of
// the differences meet parameters of about the same size whatever the
// units of the data (percent, decimals, basis points); c being a power of
// two, y / c is exact.
inline double data_unit(const double *y, int T)
{
    double top = 0.0;
    for (int t = 0; t < T; ++t)
        top = std::max(top, std::fabs(y[t]));
    if (!(top > 0.0) || !std::isfinite(top))
        return 1.0;
    double mean = 0.0, ss = 0.0;  // of y / top, which cannot overflow
    for (int t = 0; t < T; ++t)
        mean += y[t] / top;
    mean /= T;
    for (int t = 0; t < T; ++t)
        ss += kern::sq(y[t] / top - mean);
    const double sd = std::sqrt(ss / T) * top;
    return sd > 0.0 && std::isfinite(sd) ? std::ldexp(1.0, std::ilogb(sd)) : 1.0;
}

// Parameters of the data y / c turned into those of the data y, and the
// Jacobian of the change.  The mean's level and regressors' coefficients
// scale by c; omega by c^2 (the variance models), by c (the threshold model
// of the standard deviation) or by c^delta (APARCH); EGARCH's log-variance
// shifts by 2 log c, so omega by 2 log c (1 - sum(beta)), and with variance
// regressors its news terms e / h scale by 1 / c.  Everything else is free
// of the data's units.  With 1 / c, the change back.
inline Eigen::MatrixXd to_units(const Model &s, double c, std::vector<double> &th)
{
    const int n = s.n(), io = s.i_omega();
    Eigen::MatrixXd J = Eigen::MatrixXd::Identity(n, n);
    auto scale = [&](int i, double f) {
        th[i] *= f;
        J(i, i) = f;
    };
    if (s.mean != Zero)
        scale(s.i_mu(), c);
    for (int k = 0; k < s.km; ++k)
        scale(s.i_xm() + k, c);
    switch (s.variance) {
    case Tarch:
        scale(io, c);
        break;
    case Aparch: {
        scale(io, crm::pow(c, s.power(th.data())));
        if (s.delta_estimated())
            J(io, s.i_delta()) = th[io] * crm::log(c);
        break;
    }
    case Egarch: {
        const double L = 2.0 * crm::log(c);
        double persistence = 0.0;
        for (int j = 0; j < s.Q; ++j) {
            persistence += th[s.i_beta() + j];
            J(io, s.i_beta() + j) = -L;
        }
        th[io] += L * (1.0 - persistence);
        if (s.kv > 0)
            for (int i = s.i_alpha(); i < s.i_beta(); ++i)
                scale(i, c);
        break;
    }
    default:  // GARCH, GJR, GARCH-M
        scale(io, c * c);
    }
    return J;
}

// The estimation in the data's units: the fit of y / c from theta0 (in the
// data's units; none: the engine's own start), its results turned back.
// Where no optimisation is asked for, the parameters returned are theta0
// itself.
inline Result estimate(Model s, const double *y, const double *theta0, const Options &opt)
{
    const double c = data_unit(y, s.T);
    std::vector<double> yc(y, y + s.T);
    for (double &v : yc)
        v /= c;
    for (int i = 0; i < s.presamples; ++i)
        s.presample[i] /= c * c;
    Problem pb(s, yc.data());
    std::vector<double> th;
    if (theta0) {
        th.assign(theta0, theta0 + s.n());
        to_units(s, 1.0 / c, th);
        if (opt.optimise && !pb.feasible(th.data())) {
            Result r;
            r.status = OutsideSpace;
            return r;
        }
    } else {
        th = start(pb);
    }
    Result r = fit(pb, th, opt);
    if (r.status == Infeasible)
        return r;
    const Eigen::MatrixXd J = to_units(s, c, r.theta);
    if (theta0 && !opt.optimise)
        r.theta.assign(theta0, theta0 + s.n());
    r.vcov = J * r.vcov * J.transpose();
    r.vcov_robust = J * r.vcov_robust * J.transpose();
    if (r.held >= 0)
        for (Eigen::MatrixXd *V : {&r.vcov, &r.vcov_robust}) {
            V->row(r.held).setConstant(std::numeric_limits<double>::quiet_NaN());
            V->col(r.held).setConstant(std::numeric_limits<double>::quiet_NaN());
        }
    r.loglik -= s.n_obs() * crm::log(c);
    for (double &v : r.h)
        v *= c * c;
    return r;
}

}  // namespace eng

#endif
