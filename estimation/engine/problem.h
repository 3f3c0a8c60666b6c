// One model on one series, as the optimiser sees it: the log-likelihood as
// a value or with its gradient, and where the parameters may go.
#ifndef VOLK_ENGINE_PROBLEM_H
#define VOLK_ENGINE_PROBLEM_H

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "garch_gradient.h"
#include "gradient.h"
#include "likelihood.h"
#include "limits.h"

namespace eng {

// The smallest of a few derivative counts that holds the parameters.
inline std::unique_ptr<Gradient> make_dual_gradient(const Model &model, const double *y)
{
    const int n = model.n();
    if (n <= 4)
        return std::make_unique<GradientN<4>>(model, y);
    if (n <= 6)
        return std::make_unique<GradientN<6>>(model, y);
    if (n <= 8)
        return std::make_unique<GradientN<8>>(model, y);
    if (n <= 16)
        return std::make_unique<GradientN<16>>(model, y);
    return std::make_unique<GradientN<kMaxParams>>(model, y);
}

// The GARCH model's own recursions where they serve, otherwise Dual numbers.
inline std::unique_ptr<Gradient> make_gradient(const Model &model, const double *y)
{
    if (GarchGradient::serves(model))
        return std::make_unique<GarchGradient>(model, y);
    return make_dual_gradient(model, y);
}

class Problem {
public:
    Problem(const Model &model, const double *y)
            : model_(model), y_(y), gradient_(make_gradient(model, y)), work_(model), limits_(model.n())
    {
        double mean = 0.0, ss = 0.0;
        for (int t = 0; t < model.T; ++t)
            mean += y[t];
        mean /= model.T;
        for (int t = 0; t < model.T; ++t)
            ss += kern::sq(y[t] - mean);
        mean_ = mean;
        var_ = ss / model.T > 0.0 ? ss / model.T : 1.0;
        // The shapes' bounds from the distribution's home, each AR and MA
        // coefficient inside (-1, 1), the variance block's from its home.
        with_distribution(model.dist, [&](auto home) {
            home.bounds(limits_.lower.data() + model.i_shape(), limits_.upper.data() + model.i_shape());
        });
        for (int i = model.i_ar(); i < model.i_omega(); ++i)
            limits_.bound(i, -0.999, 0.999);
        with_variance(model.variance, [&](auto home) {
            home.limits(model, var_, limits_);
            curved_ = home.weights_vary(model);
        });
        // An equality is a pair of rows after the inequalities proper,
        // c . params <= b and -c . params <= -b, for the feasibility
        // checks (within their tolerance); the optimiser takes the first
        // as an equality, the Newton steps and the covariances the plane
        // it leaves (equalities()).
        for (const Linear &e : limits_.equal) {
            Linear opposite = e;
            for (double &c : opposite.c)
                c = -c;
            opposite.b = -e.b;
            limits_.linear.push_back(e);
            limits_.linear.push_back(opposite);
        }
        // Weights that do not move make the persistence a linear
        // constraint like the others: its row is filled in once.
        if (limits_.persistence >= 0) {
            row_ = limits_.linear[limits_.persistence];
            if (!curved_) {
                const std::vector<double> any(model.n(), 0.0);
                set_weights(row_, any.data());
                limits_.linear[limits_.persistence] = row_;
            }
        }
    }

    const Model &model() const { return model_; }
    int n() const { return model_.n(); }
    double mean() const { return mean_; }
    double var() const { return var_; }
    const std::vector<double> &lower() const { return limits_.lower; }
    const std::vector<double> &upper() const { return limits_.upper; }
    int constraint_count() const { return static_cast<int>(limits_.linear.size()); }
    // The inequalities proper, before the equalities' pairs.
    int inequality_count() const { return constraint_count() - 2 * static_cast<int>(limits_.equal.size()); }
    const std::vector<Linear> &equalities() const { return limits_.equal; }

    // Whether parameter i at value x sits on its lower bound (-1) or its
    // upper bound (1), within 1e-9 relative; 0 where it is off them or held
    // (both bounds one value).
    int bound_side(int i, double x) const
    {
        const double tol = 1e-9 * std::max(1.0, std::fabs(x)), lo = limits_.lower[i], hi = limits_.upper[i];
        if (lo == hi)
            return 0;
        return x - lo <= tol ? -1 : hi - x <= tol ? 1 : 0;
    }

    // How near its bound constraint k counts as holding: 1e-9, or 1e-7 for
    // a curved persistence constraint, on which the optimiser stops a few
    // 1e-9 inside.
    double binding_tolerance(int k) const { return k == limits_.persistence && curved_ ? 1e-7 : 1e-9; }

    // Constraint k as the row c . params <= b at params: the persistence's
    // news weights worked out there, the others as they are.  With
    // gradient, the constraint's gradient there (c itself but for the
    // persistence, whose weights move with the shapes and APARCH's power).
    const Linear &constraint(int k, const double *params, double *gradient = nullptr) const
    {
        const Linear &fixed = limits_.linear[k];
        if (k != limits_.persistence || !curved_) {
            if (gradient)
                std::copy(fixed.c.begin(), fixed.c.end(), gradient);
            return fixed;
        }
        const auto [wa, wg] = set_weights(row_, params);
        if (gradient) {
            // The weights' derivatives in the variance model's own
            // parameter and the shapes, times the news terms' coefficients.
            constexpr int D = 3;
            std::vector<Dual<D>> duals(params, params + n());
            std::vector<int> slots;
            for (int i = model_.i_own(); i < n(); ++i) {
                duals[i] = Dual<D>::param(params[i], static_cast<int>(slots.size()));
                slots.push_back(i);
            }
            Dual<D> da, dg;
            news_weights(duals.data(), da, dg);
            std::copy(row_.c.begin(), row_.c.end(), gradient);
            for (size_t s = 0; s < slots.size(); ++s) {
                double sum = 0.0;
                for (int i = 0; i < model_.P && wa < kHeavy; ++i)
                    sum += params[model_.i_alpha() + i] * da.d[s];
                for (int i = 0; i < model_.O && wg < kHeavy; ++i)
                    sum += params[model_.i_gamma() + i] * dg.d[s];
                gradient[slots[s]] += sum;
            }
        }
        return row_;
    }

    // c . params, summed in the parameters' order.
    double level(const Linear &l, const double *params) const
    {
        double v = 0.0;
        for (int i = 0; i < n(); ++i)
            v += l.c[i] * params[i];
        return v;
    }

    // Whether the persistence constraint holds with equality at params.
    bool persistence_binds(const double *params) const
    {
        if (limits_.persistence < 0)
            return false;
        const Linear &l = constraint(limits_.persistence, params);
        return level(l, params) >= l.b - binding_tolerance(limits_.persistence);
    }

    // Brings params back onto the persistence constraint by taking its
    // excess from the betas, equally; whether params are then feasible.
    bool restore_persistence(std::vector<double> &params) const
    {
        if (limits_.persistence < 0 || model_.Q == 0)
            return false;
        const Linear &l = constraint(limits_.persistence, params.data());
        const double v = level(l, params.data()) - l.b;
        if (!(v > 0.0))
            return false;
        for (int j = 0; j < model_.Q; ++j)
            params[model_.i_beta() + j] -= v / model_.Q;
        return feasible(params.data());
    }

    // The persistence at params: sum w_alpha alpha + sum w_gamma gamma
    // + sum beta, the weights from the variance model's home (infinite
    // where a moment the weights take is), or the home's own where it
    // says another.
    double persistence(const double *params) const
    {
        double wa, wg, p = 0.0;
        news_weights(params, wa, wg);
        for (int i = 0; i < model_.P; ++i)
            p += params[model_.i_alpha() + i] == 0.0 ? 0.0 : wa * params[model_.i_alpha() + i];
        for (int i = 0; i < model_.O; ++i)
            p += params[model_.i_gamma() + i] == 0.0 ? 0.0 : wg * params[model_.i_gamma() + i];
        for (int j = 0; j < model_.Q; ++j)
            p += params[model_.i_beta() + j];
        return with_variance(model_.variance, [&](auto home) { return home.persistence_of(model_, params, p); });
    }
    int evaluations() const { return evaluations_; }
    const double *data() const { return y_; }
    void set_bounds(int i, double lo, double hi) { limits_.bound(i, lo, hi); }

    double value(const double *params) { return gradient_->value(params); }

    // The log-likelihood at each of points, as value() gives it.
    std::vector<double> values(const std::vector<std::vector<double>> &points)
    {
        std::vector<const double *> at;
        for (const auto &p : points)
            at.push_back(p.data());
        std::vector<double> ll(points.size());
        gradient_->values(at.data(), static_cast<int>(at.size()), ll.data());
        return ll;
    }

    // The log-likelihood and its gradient g (n entries).
    double gradient(const double *params, double *g)
    {
        ++evaluations_;
        return gradient_->eval(params, g);
    }

    Eigen::MatrixXd score_outer(const double *params) { return gradient_->score_outer(params); }

    // Each observation's score (T x n): by Dual numbers where the fast
    // path keeps no rows of them.
    Eigen::MatrixXd scores(const double *params)
    {
        Eigen::MatrixXd S;
        if (!gradient_->scores(params, S))
            make_dual_gradient(model_, y_)->scores(params, S);
        return S;
    }

    // The exact Hessian, and with J the scores' outer product, where the
    // model has them (one pass, counted as an evaluation).
    bool exact_hessian(const double *params, Eigen::MatrixXd &H, Eigen::MatrixXd *J = nullptr)
    {
        if (!gradient_->hessian(params, H, J))
            return false;
        ++evaluations_;
        return true;
    }

    // Variances and standardised residuals at params.
    void series(const double *params, std::vector<double> &h, std::vector<double> &z)
    {
        variances(model_, y_, params, work_);
        const int m = model_.m();
        h.assign(model_.n_obs(), 0.0);
        z.assign(model_.n_obs(), 0.0);
        for (int t = 0; t < model_.n_obs(); ++t) {
            h[t] = work_.h[m + t];
            z[t] = work_.e[m + t] / std::sqrt(h[t]);
        }
    }

    // Within the bounds, and the linear constraints within 1e-9.
    bool feasible(const double *params) const
    {
        for (int i = 0; i < n(); ++i)
            if (!(params[i] >= limits_.lower[i] && params[i] <= limits_.upper[i]))
                return false;
        for (int k = 0; k < constraint_count(); ++k) {
            const Linear &l = constraint(k, params);
            if (level(l, params) > l.b + 1e-9)
                return false;
        }
        return true;
    }

private:
    // A weight at least this large stands for an infinite moment: the
    // constraint then fails wherever its coefficient is not 0, and stays
    // finite for the optimiser.
    static constexpr double kHeavy = 1e10;

    template <class R>
    void news_weights(const R *params, R &alpha_w, R &gamma_w) const
    {
        with_variance(model_.variance, [&](auto home) { home.news_weights(model_, params, alpha_w, gamma_w); });
    }

    // The news weights at params into the persistence's row (an infinite
    // moment as kHeavy); the weights themselves.
    std::pair<double, double> set_weights(Linear &row, const double *params) const
    {
        double wa, wg;
        news_weights(params, wa, wg);
        for (int i = 0; i < model_.P; ++i)
            row.c[model_.i_alpha() + i] = std::min(wa, kHeavy);
        for (int i = 0; i < model_.O; ++i)
            row.c[model_.i_gamma() + i] = std::min(wg, kHeavy);
        return {wa, wg};
    }

    mutable Linear row_;   // the persistence's row at the last point asked
    bool curved_ = false;  // the persistence's weights move with the parameters
    const Model &model_;
    const double *y_;
    std::unique_ptr<Gradient> gradient_;
    Work<double> work_;
    double mean_ = 0.0, var_ = 1.0;
    Limits limits_;
    int evaluations_ = 0;
};

// Parameters the caller holds (their bounds meet) at their values.
inline void hold(const Problem &problem, std::vector<double> &params)
{
    for (int i = 0; i < problem.n(); ++i)
        if (problem.lower()[i] == problem.upper()[i])
            params[i] = problem.lower()[i];
}

// Starting values: the sample mean, the distribution's shapes, then the
// best of a small grid of persistences and shares of the news terms, each
// made into the variance block by its home with the sample variance as
// the unconditional one.
inline std::vector<double> start(Problem &problem)
{
    const Model &model = problem.model();
    std::vector<double> params(problem.n(), 0.0);
    if (model.mean != Zero)
        params[model.i_mu()] = problem.mean();
    with_distribution(model.dist, [&](auto home) { home.start(params.data() + model.i_shape()); });
    std::vector<std::vector<double>> grid;
    for (double persistence : {0.9, 0.97, 0.8, 0.99})
        for (double news : {0.05, 0.1, 0.2}) {
            with_variance(model.variance,
                          [&](auto home) { home.start(model, problem.var(), persistence, news, params.data()); });
            hold(problem, params);
            if (problem.feasible(params.data()))
                grid.push_back(params);
        }
    // The first of the highest, in the grid's order.
    const std::vector<double> ll = problem.values(grid);
    double best_ll = -std::numeric_limits<double>::infinity();
    int best = -1;
    for (size_t i = 0; i < grid.size(); ++i)
        if (ll[i] > best_ll) {
            best_ll = ll[i];
            best = static_cast<int>(i);
        }
    hold(problem, params);
    return best < 0 ? params : grid[best];
}

// A parameter held for a while: at(v) narrows its bounds to v, and the
// bounds it had come back on release() or at the end of the hold's scope.
// A negative index holds nothing.
class Hold {
public:
    Hold(Problem &problem, int i)
            : problem_(problem), i_(i), lo_(i >= 0 ? problem.lower()[i] : 0.0), hi_(i >= 0 ? problem.upper()[i] : 0.0)
    {
    }
    Hold(const Hold &) = delete;
    Hold &operator=(const Hold &) = delete;
    ~Hold() { release(); }
    void at(double v)
    {
        problem_.set_bounds(i_, v, v);
        holding_ = true;
    }
    void release()
    {
        if (holding_)
            problem_.set_bounds(i_, lo_, hi_);
        holding_ = false;
    }
    bool holding() const { return holding_; }

private:
    Problem &problem_;
    int i_;
    double lo_, hi_;
    bool holding_ = false;
};

}  // namespace eng

#endif
