// Likelihoods kinked in mu: the search of the pieces between the kinks
// and of the cusps, where a climb alone ends on a lesser maximum.
#ifndef VOLK_ENGINE_KINKS_H
#define VOLK_ENGINE_KINKS_H

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <limits>
#include <cstddef>
#include <utility>
#include <vector>

#include "climb.h"
#include "variance/all.h"

namespace eng {

// Whether the likelihood has a kink at mu = y(t) for every observation:
// with a constant mean, where the variance model's home says so (those
// that take |e| or |z|).
inline bool kinked_in_mu(const Model &model, const std::vector<double> &params)
{
    if (!(model.mean == Constant && model.km == 0))
        return false;
    return with_variance(model.variance, [&](auto home) { return home.kinked_in_mu(model, params.data()); });
}

// The kinks y(t) within reach below and above mu, nearest first, at most
// keep on each side.
inline void nearest_kinks(const Problem &problem, double mu, double reach, std::size_t keep, std::vector<double> &lower,
                          std::vector<double> &upper)
{
    const double *y = problem.data();
    for (int t = 0; t < problem.model().T; ++t) {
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

// The Hessian's row and column in mu for the covariances of a model kinked
// in mu.  A piece's own curvature is not what the estimate's spread
// follows: at a kink (where a maximum often sits) a difference across it
// is the jump in the slope over the step, so the curvature comes out
// huge and the standard error near 0.  Central differences of the
// gradient over a step that spans `span` kinks on each side (16, about a
// standard error at T = 2,000) average the curvature over the pieces
// nearby, kinks included.  H's row and column in mu are replaced; false
// (H unchanged) where either side is not defined.
inline bool curvature_across_kinks(Problem &problem, const std::vector<double> &params, Eigen::MatrixXd &H,
                                   std::size_t span = 16)
{
    const int n = problem.n(), im = problem.model().i_mu();
    std::vector<double> lower, upper;
    nearest_kinks(problem, params[im], std::numeric_limits<double>::infinity(), span, lower, upper);
    if (lower.empty() || upper.empty())
        return false;
    const double h = 0.5 * (upper.back() - lower.back());
    std::vector<double> x = params, gp(n), gm(n);
    x[im] = params[im] + h;
    const bool plus = problem.feasible(x.data()) && std::isfinite(problem.gradient(x.data(), gp.data()));
    x[im] = params[im] - h;
    const bool minus = problem.feasible(x.data()) && std::isfinite(problem.gradient(x.data(), gm.data()));
    if (!(plus && minus))
        return false;
    for (int j = 0; j < n; ++j) {
        H(j, im) = (gp[j] - gm[j]) / (2.0 * h);
        H(im, j) = H(j, im);
    }
    return true;
}

// The likelihood of a model kinked in mu is smooth between the kinks
// y(t), and each piece may hold a local maximum of its own: a climb ends
// on one of them, often a piece or two from the best.  Along the
// profile's direction in mu (the other parameters following mu as the
// Hessian says they do), each piece within three standard errors of mu
// and 16 kinks (about a standard error at T = 2,000) on each side is
// searched for its own maximum: the values at its ends and middle, and at
// the vertex of their parabola where that promises more than the best so
// far (fewer kinks where the model's home says its maxima lie nearer).
// Returns the best point found if it beats the climb's.
inline bool better_piece(Problem &problem, const Climb &c, std::vector<double> &best)
{
    const int n = problem.n(), im = problem.model().i_mu();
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
    const double mu = c.params[im], reach = 3.0 / std::sqrt(curvature);
    std::vector<double> lower, upper;
    const Model &model = problem.model();
    const std::size_t keep =
        with_variance(model.variance, [&](auto home) { return home.kinks_searched(model, c.params.data()); });
    nearest_kinks(problem, mu, reach, keep, lower, upper);
    lower.push_back(mu - reach);
    upper.push_back(mu + reach);
    double top = c.ll;
    std::vector<double> x(n);
    auto at = [&](double m) {
        for (int i = 0; i < n; ++i)
            x[i] = c.params[i] + v[i] * (m - mu);
        const double l =
            problem.feasible(x.data()) ? problem.value(x.data()) : -std::numeric_limits<double>::infinity();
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

// Whether the kinks are cusps, with infinite slopes on both sides (APARCH
// with a power below 1): most maxima in mu then sit on the cusps
// themselves, where no derivative exists, though the smooth pieces between
// them may hold maxima of their own.
inline bool cusped(const Model &model, const std::vector<double> &params)
{
    return kinked_in_mu(model, params) &&
           with_variance(model.variance, [&](auto home) { return home.cusped(model, params.data()); });
}

// The search of the cusps: the log-likelihood with mu at each of the
// nearest kinks and at its own, if mu is an observation (the others
// held), then from the best eight, Newton steps on the other parameters
// with mu held on its kink (and the optimiser's climb if they fall short
// on the best).  Returns the best of these climbs (its log-likelihood -Inf
// when there is none).
inline Climb best_cusp(Problem &problem, const Climb &c, const Options &opt)
{
    const int im = problem.model().i_mu();
    std::vector<double> lower, upper;
    nearest_kinks(problem, c.params[im], std::numeric_limits<double>::infinity(), 16, lower, upper);
    lower.insert(lower.end(), upper.begin(), upper.end());
    const double *y = problem.data();
    if (std::find(y, y + problem.model().T, c.params[im]) != y + problem.model().T)
        lower.push_back(c.params[im]);
    std::vector<std::pair<double, double>> ranked;  // value, kink
    std::vector<double> x = c.params;
    for (double k : lower) {
        x[im] = k;
        if (problem.feasible(x.data()))
            ranked.push_back({problem.value(x.data()), k});
    }
    std::sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    Climb best;
    Hold mu(problem, im);
    for (size_t j = 0; j < ranked.size() && j < 8; ++j) {
        if (!std::isfinite(ranked[j].first))
            break;
        x[im] = ranked[j].second;
        mu.at(x[im]);
        Climb at = climb(problem, x, opt, true);
        if (at.ll > best.ll)
            best = std::move(at);
    }
    // Newton steps alone may fall short on a cusp far from where the climb
    // ended: the best, if not at its maximum, is climbed again by the
    // optimiser, mu still held.
    if (std::isfinite(best.ll) && !(best.step.ok && best.step.decrement <= opt.decrement_tolerance)) {
        x = best.params;
        mu.at(x[im]);
        Climb again = climb(problem, x, opt);
        if (again.ll >= best.ll)
            best = std::move(again);
    }
    return best;
}

// Between two cusps the likelihood is smooth, and a piece beside the best
// cusp may hold a maximum of its own above the cusp's: a free climb from
// the middle of each of the two pieces.  Returns the better climb (its
// log-likelihood -Inf when there is none).
inline Climb best_beside(Problem &problem, const Climb &at, const Options &opt)
{
    const int im = problem.model().i_mu();
    std::vector<double> lower, upper;
    nearest_kinks(problem, at.params[im], std::numeric_limits<double>::infinity(), 1, lower, upper);
    Climb best;
    for (const std::vector<double> *side : {&lower, &upper}) {
        std::vector<double> x = at.params;
        if (side->empty())
            continue;
        x[im] = 0.5 * (x[im] + (*side)[0]);
        if (!problem.feasible(x.data()))
            continue;
        Climb c = climb(problem, x, opt);
        if (c.ll > best.ll)
            best = std::move(c);
    }
    return best;
}

}  // namespace eng

#endif
