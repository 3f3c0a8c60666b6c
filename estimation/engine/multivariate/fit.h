// Maximum likelihood for a multivariate model: the free parameters (all,
// or a block with the others held: the second step of a two-step fit)
// climbed by NLopt's SLSQP on the exact gradient under the bounds and the
// stationarity constraints, then the Hessian's rows of the free parameters
// (central differences of the exact gradient, in every parameter's column:
// the cross terms a two-step fit's covariance needs) and each observation's
// score; the Hessian's passes are shared among threads, one per core, each
// with its own copy of the problem (the same numbers whatever their
// count).  The fit runs with each series in units of a power of two near
// its standard deviation, so that it does not depend on the data's units;
// its results are turned back exactly.
#ifndef VOLK_ENGINE_MULTIVARIATE_FIT_H
#define VOLK_ENGINE_MULTIVARIATE_FIT_H

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "../codes.h"
#include "../slsqp.h"
#include "../threads.h"
#include "likelihood.h"

namespace mv {

// What a fit is asked.
struct Request {
    int max_evaluations = 10000;
    bool optimise = true;
    bool hessian = true;
    bool scores = true;  // each observation's score (a pass with derivatives)
};

// What it gives back; how it ended in the estimation engine's words
// (codes.txt): Converged, IterationLimit, OptimiserFailed, Evaluated, or
// Infeasible where the likelihood is not defined at the start.
struct Estimates {
    std::vector<double> theta;
    double loglik = 0.0;
    int evaluations = 0;
    eng::Status status = eng::Evaluated;
    Eigen::MatrixXd hessian;  // n x n: the free parameters' rows, NaN elsewhere
    Eigen::MatrixXd scores;   // T x n: the free parameters' columns, NaN elsewhere
    std::vector<double> h, R, Q;
};

// A multivariate model's likelihood as the fit sees it: in units of its
// series' scales, over the free parameters (the others held), with their
// bounds and the stationarity constraints.
class FreeBlock {
public:
    // theta0 in the data's units; free: one flag per parameter.
    FreeBlock(const Model &md, const double *y, const double *presample, const std::vector<bool> &free)
            : md_(md),
              y_(y, y + static_cast<size_t>(md.T) * md.K),
              c_(md.K),
              scale_(md.count(), 1.0),
              lower_(md.count()),
              upper_(md.count())
    {
        const int K = md.K, T = md.T;
        std::vector<double> var(K);
        for (int k = 0; k < K; ++k) {
            double mean = 0.0, ss = 0.0;
            for (int t = 0; t < T; ++t)
                mean += y[t + static_cast<size_t>(k) * T];
            mean /= T;
            for (int t = 0; t < T; ++t)
                ss += (y[t + static_cast<size_t>(k) * T] - mean) * (y[t + static_cast<size_t>(k) * T] - mean);
            const double sd = std::sqrt(ss / T);
            c_[k] = sd > 0.0 && std::isfinite(sd) ? std::ldexp(1.0, std::ilogb(sd)) : 1.0;
            for (int t = 0; t < T; ++t)
                y_[t + static_cast<size_t>(k) * T] /= c_[k];
            var[k] = sd > 0.0 && std::isfinite(sd) ? ss / T / (c_[k] * c_[k]) : 1.0;
        }
        if (presample) {
            pre_.assign(presample, presample + K);
            for (int k = 0; k < K; ++k)
                pre_[k] /= c_[k] * c_[k];
        }
        for (int k = 0; k < md.n_mu(); ++k)
            scale_[k] = c_[k];
        for (int k = 0; k < K; ++k)
            scale_[md.i_omega() + k] = c_[k] * c_[k];
        for (int L = 0; L < md.P; ++L)
            for (int j = 0; j < md.per_lag(); ++j) {
                const int k = md.cell(j) / K, l = md.cell(j) % K;
                scale_[md.i_A() + L * md.per_lag() + j] = scale_[md.i_B() + L * md.per_lag() + j] =
                    (c_[k] * c_[k]) / (c_[l] * c_[l]);
            }
        for (int k = 0; k < md.n_mu(); ++k) {
            lower_[k] = -std::numeric_limits<double>::infinity();
            upper_[k] = std::numeric_limits<double>::infinity();
        }
        variance_bounds(md, var.data(), lower_.data(), upper_.data());
        with_homes(md, [&](auto corr, auto density) {
            corr.bounds(md, lower_.data() + md.i_corr(), upper_.data() + md.i_corr());
            density.bounds(lower_.data() + md.i_shape(), upper_.data() + md.i_shape());
            return 0;
        });
        for (int i = 0; i < md.count(); ++i)
            if (free[i])
                free_.push_back(i);
        for (int i : free_)
            variance_free_ = variance_free_ || i < md.i_corr();
    }

    const Model &model() const { return md_; }
    const std::vector<int> &free() const { return free_; }
    const std::vector<double> &lower() const { return lower_; }
    const std::vector<double> &upper() const { return upper_; }
    int evaluations() const { return evaluations_; }
    // Evaluations a copy of this problem made for it.
    void add_evaluations(int count) { evaluations_ += count; }

    // Between the data's units and the fit's.
    void to_fit(std::vector<double> &theta) const
    {
        for (int i = 0; i < md_.count(); ++i)
            theta[i] /= scale_[i];
    }
    void to_data(std::vector<double> &theta) const
    {
        for (int i = 0; i < md_.count(); ++i)
            theta[i] *= scale_[i];
    }
    double scale(int i) const { return scale_[i]; }
    double unit(int k) const { return c_[k]; }
    // The log-likelihood in the data's units is the fit's less this.
    double log_units() const
    {
        double s = 0.0;
        for (int k = 0; k < md_.K; ++k)
            s += md_.T * crm::log(c_[k]);
        return s;
    }

    Data data() const { return {y_.data(), pre_.empty() ? nullptr : pre_.data()}; }

    double value(const double *theta, const Outputs &out = {})
    {
        ++evaluations_;
        return loglik<double>(md_, data(), theta, false, nullptr, out);
    }

    // The log-likelihood and its gradient in the free parameters (g, one
    // entry per free parameter), and each observation's score in them
    // (T x free, column-major) when asked.
    double gradient(const double *theta, double *g, double *scores = nullptr)
    {
        return gradient_in(free_, theta, g, scores);
    }
    // The same in the parameters `which` (held ones too).  Where variance
    // parameters are among them and each moves its own series alone (the
    // model's own likelihood without spillovers: moves_own_series), theirs
    // come from the correlation's tangents and their series' log-variances
    // (correlation_gradient, directions), the rest's from a pass with the
    // variances held; else (and for the scores) from one pass on Dual
    // numbers in them all.
    double gradient_in(const std::vector<int> &which, const double *theta, double *g, double *scores = nullptr)
    {
        ++evaluations_;
        const bool variance = std::any_of(which.begin(), which.end(), [&](int i) { return i < md_.i_corr(); });
        if (scores || !variance || !moves_own_series(md_))
            return dual_gradient(which, theta, g, scores);
        std::vector<int> rest, at;
        for (size_t s = 0; s < which.size(); ++s)
            if (which[s] >= md_.i_corr()) {
                rest.push_back(which[s]);
                at.push_back(static_cast<int>(s));
            }
        std::vector<double> gr(rest.size()), gv(md_.i_corr());
        const double ll = rest.empty() ? loglik<double>(md_, data(), theta, false, nullptr)
                                       : dual_gradient(rest, theta, gr.data(), nullptr);
        Directions dir;
        if (!std::isfinite(ll) || !directions(md_, data(), theta, dir) ||
            !std::isfinite(correlation_gradient(md_, theta, dir, gv.data())))
            return -std::numeric_limits<double>::infinity();
        for (size_t s = 0; s < which.size(); ++s)
            if (which[s] < md_.i_corr())
                g[s] = gv[which[s]] - 0.5 * dir.dlogh[which[s]];
        for (size_t r = 0; r < rest.size(); ++r)
            g[at[r]] = gr[r];
        return ll;
    }

private:
    // The gradient in `which` from passes on Dual numbers (64 parameters
    // at most a pass).  A pass whose parameters are all the correlation's
    // and the distribution's takes the variances on doubles.
    double dual_gradient(const std::vector<int> &which, const double *theta, double *g, double *scores)
    {
        const int nf = static_cast<int>(which.size()), T = md_.T;
        double ll = 0.0;
        with_width(nf, [&](auto width) {
            constexpr int N = decltype(width)::value;
            using D = eng::Dual<N>;
            std::vector<D> th(md_.count());
            std::vector<D> lt(scores ? T : 0);
            for (int first = 0; first < nf; first += N) {
                const int count = std::min(N, nf - first);
                bool held = true;
                for (int i = 0; i < md_.count(); ++i)
                    th[i] = D(theta[i]);
                for (int s = 0; s < count; ++s) {
                    th[which[first + s]] = D::param(theta[which[first + s]], s);
                    held = held && which[first + s] >= md_.i_corr();
                }
                const D l = loglik<D>(md_, data(), th.data(), held, scores ? lt.data() : nullptr);
                ll = l.v;
                for (int s = 0; s < count; ++s)
                    g[first + s] = l.d[s];
                if (scores && std::isfinite(ll))
                    for (int t = 0; t < T; ++t)
                        for (int s = 0; s < count; ++s)
                            scores[t + static_cast<size_t>(first + s) * T] = lt[t].d[s];
                if (!std::isfinite(ll))
                    break;
            }
        });
        return ll;
    }

public:
    // The linear constraints c . theta <= b over all parameters.
    struct Row {
        std::vector<double> c;
        double b;
    };
    std::vector<Row> linear_rows() const
    {
        std::vector<Row> rows;
        for (int k = 0; k < diagonal_rows(md_); ++k) {
            Row r{std::vector<double>(md_.count(), 0.0), 0.0};
            diagonal_row(md_, k, r.c.data(), r.b);
            rows.push_back(r);
        }
        with_homes(md_, [&](auto corr, auto) {
            for (int k = 0; k < corr.linear_rows(md_); ++k) {
                Row r{std::vector<double>(md_.count(), 0.0), 0.0};
                corr.linear_row(md_, k, r.c.data() + md_.i_corr(), r.b);
                rows.push_back(r);
            }
            return 0;
        });
        // Keep only the rows that involve a free parameter.
        std::vector<Row> kept;
        for (const Row &r : rows)
            for (int i : free_)
                if (r.c[i] != 0.0) {
                    kept.push_back(r);
                    break;
                }
        return kept;
    }
    // With asymmetric news, the stationarity constraint's coefficient of
    // the g's from the standardised residuals at theta (the fit's start):
    // the largest root delta of det(Nbar - delta Qbar), the targets as the
    // correlation's home makes them.
    void bound_asymmetry(const double *theta)
    {
        if (!(md_.correlation == Dynamic && md_.asymmetric))
            return;
        const int K = md_.K, T = md_.T;
        std::vector<double> u(static_cast<size_t>(T) * K), half_logh(T);
        if (!standardise(md_, data(), theta, u, half_logh, nullptr))
            return;
        const DynamicCorrelation::Run<double> run(md_, theta + md_.i_corr(), u.data(), T);
        Eigen::MatrixXd S(K, K), N(K, K);
        for (int i = 0; i < K; ++i)
            for (int j = 0; j <= i; ++j) {
                S(i, j) = S(j, i) = run.Qbar[i * K + j];
                N(i, j) = N(j, i) = run.Nbar[i * K + j];
            }
        Eigen::GeneralizedSelfAdjointEigenSolver<Eigen::MatrixXd> roots(N, S, Eigen::EigenvaluesOnly);
        if (roots.info() == Eigen::Success && std::isfinite(roots.eigenvalues().maxCoeff()))
            md_.asymmetry = roots.eigenvalues().maxCoeff();
    }
    // Whether the spectral radius constrains the free parameters.
    bool radius_constrains() const { return md_.spillover && variance_free_; }

private:
    Model md_;
    std::vector<double> y_, c_, pre_, scale_, lower_, upper_;
    std::vector<int> free_;
    bool variance_free_ = false;
    int evaluations_ = 0;
};

namespace detail {

// The optimiser's view of a free block: its point, last evaluation and
// gradient.
struct Search {
    FreeBlock *block;
    std::vector<double> theta;  // all parameters; the free ones move
    double scale;
    std::vector<double> at, g;
    double ll = 0.0;
    bool has_gradient = false;
    void set(const double *x)
    {
        const std::vector<int> &f = block->free();
        for (size_t s = 0; s < f.size(); ++s)
            theta[f[s]] = x[s];
    }
};

// The line search's points want the value alone (a pass on doubles); the
// point it accepts is asked for again with the gradient.
inline double objective(unsigned n, const double *x, double *grad, void *data)
{
    Search &c = *static_cast<Search *>(data);
    const bool same = c.at.size() == n && std::equal(x, x + n, c.at.begin());
    if (!same || (grad && !c.has_gradient)) {
        c.at.assign(x, x + n);
        c.set(x);
        c.g.resize(n);
        c.has_gradient = grad != nullptr;
        c.ll = grad ? c.block->gradient(c.theta.data(), c.g.data()) : c.block->value(c.theta.data());
    }
    if (!std::isfinite(c.ll))
        return std::numeric_limits<double>::max();
    if (grad)
        for (unsigned i = 0; i < n; ++i)
            grad[i] = -c.g[i] * c.scale;
    return -c.ll * c.scale;
}

struct LinearRow {
    Search *search;
    FreeBlock::Row row;
};

inline double linear(unsigned n, const double *x, double *grad, void *data)
{
    LinearRow &r = *static_cast<LinearRow *>(data);
    r.search->set(x);
    double v = -r.row.b;
    for (size_t i = 0; i < r.row.c.size(); ++i)
        v += r.row.c[i] * r.search->theta[i];
    if (grad) {
        const std::vector<int> &f = r.search->block->free();
        for (unsigned s = 0; s < n; ++s)
            grad[s] = r.row.c[f[s]];
    }
    return v;
}

inline double radius(unsigned n, const double *x, double *grad, void *data)
{
    Search &c = *static_cast<Search *>(data);
    c.set(x);
    std::vector<double> g(c.theta.size());
    const double r = spectral_radius(c.block->model(), c.theta.data(), g.data());
    if (grad) {
        const std::vector<int> &f = c.block->free();
        for (unsigned s = 0; s < n; ++s)
            grad[s] = g[f[s]];
    }
    return r - kStationary;
}

// SLSQP from theta (every parameter; the free ones move) under the
// bounds and constraints, to where it ends.
inline eng::Status climb(FreeBlock &p, std::vector<double> &theta, int max_evaluations)
{
    const int nf = static_cast<int>(p.free().size());
    Search c{&p, theta, 1.0 / p.model().T, {}, {}};
    std::vector<double> lo(nf), hi(nf), x(nf);
    for (int s = 0; s < nf; ++s) {
        const int i = p.free()[s];
        lo[s] = p.lower()[i];
        hi[s] = p.upper()[i];
        x[s] = std::min(std::max(theta[i], lo[s]), hi[s]);
    }
    std::vector<LinearRow> rows;
    for (const FreeBlock::Row &row : p.linear_rows())
        rows.push_back({&c, row});
    std::vector<eng::Function> constraints;
    for (LinearRow &row : rows)
        constraints.push_back({linear, &row});
    if (p.radius_constrains())
        constraints.push_back({radius, &c});
    const eng::Status status = eng::slsqp(nf, lo.data(), hi.data(), {objective, &c}, constraints,
                                          eng::kMultivariateTolerances, max_evaluations, x.data());
    c.set(x.data());
    theta = c.theta;
    return status;
}

// A climb that ends on the correlation's flat ridge (its home says where
// that is: the dynamic correlation's news at 0) may have stopped where
// the news' slope is below 0 while elsewhere on the ridge it is above:
// the ridge's points are looked at, and from the one of the steepest
// rise (if any rises) the news is climbed again, from a start of 0.01 (at
// most half the room the b's leave); the higher end is kept.  Only where
// the first news coefficient and the b's are free.
inline void off_the_ridge(FreeBlock &p, std::vector<double> &theta, eng::Status &status, int max_evaluations)
{
    const Model &md = p.model();
    const std::vector<int> &f = p.free();
    const int news = static_cast<int>(std::find(f.begin(), f.end(), md.i_corr()) - f.begin());
    const bool b_free = std::find(f.begin(), f.end(), md.i_corr() + md.m) != f.end();
    const int points = with_homes(md, [&](auto corr, auto) { return corr.ridge_points(md, theta.data() + md.i_corr()); });
    if (points == 0 || news == static_cast<int>(f.size()) || !b_free)
        return;
    std::vector<double> g(f.size()), best;
    double steepest = 0.0;
    for (int k = 0; k < points; ++k) {
        std::vector<double> at = theta;
        with_homes(md, [&](auto corr, auto) {
            corr.ridge_point(md, k, at.data() + md.i_corr());
            return 0;
        });
        if (std::isfinite(p.gradient(at.data(), g.data())) && g[news] > steepest) {
            steepest = g[news];
            best = at;
        }
    }
    if (best.empty())
        return;
    double room = 1.0;
    for (int j = 0; j < md.n; ++j)
        room -= best[md.i_corr() + md.m + j];
    best[md.i_corr()] = std::min(0.01, 0.5 * room);
    const double before = p.value(theta.data());
    const eng::Status again = climb(p, best, max_evaluations);
    const double after = p.value(best.data());
    if (std::isfinite(after) && after > before) {
        theta = best;
        status = again;
    }
}

}  // namespace detail

// Whether a block's cross terms come from the tangents (correlation_gradient):
// only correlation and distribution parameters free, a variance one held,
// each moving its own series alone.
inline bool cross_by_tangents(const FreeBlock &p)
{
    const Model &md = p.model();
    return moves_own_series(md) && !p.free().empty() && p.free().front() >= md.i_corr();
}

// The Hessian's rows of the free parameters, in every parameter's column,
// by central differences of the exact gradient (one-sided at a bound, or
// where the model is not defined on one side), each column's parameter
// moved in turn.  Where the free parameters are a two-step fit's
// correlation (cross_by_tangents), only they are moved: the columns of
// the correlation's and the distribution's parameters from the gradient
// in those, the variance parameters' from the tangents' gradient in them
// (the Hessian is symmetric), two passes a free parameter in place of two
// a parameter.  The moves are independent: they are shared among the
// machine's cores, each thread on its own copy of the problem (this one
// on p).
inline Eigen::MatrixXd hessian_rows(FreeBlock &p, const std::vector<double> &theta)
{
    const Model &md = p.model();
    const int n = md.count();
    Eigen::MatrixXd H = Eigen::MatrixXd::Constant(n, n, std::numeric_limits<double>::quiet_NaN());
    const bool tangents = cross_by_tangents(p);
    Directions dir;
    if (tangents && !directions(md, p.data(), theta.data(), dir))
        return H;
    // The parameters moved, and those the gradient is taken in.
    std::vector<int> moved, in = p.free();
    if (tangents) {
        moved = p.free();
        in.clear();
        for (int i = md.i_corr(); i < n; ++i)
            in.push_back(i);
    } else
        for (int i = 0; i < n; ++i)
            moved.push_back(i);
    const int ni = static_cast<int>(in.size()), nv = tangents ? md.i_corr() : 0;
    // The gradient in `in`, then the tangents' in the variance parameters.
    auto gradient = [&](FreeBlock &q, const double *at, double *g) {
        const double ll = q.gradient_in(in, at, g);
        return std::isfinite(ll) && (nv == 0 || std::isfinite(correlation_gradient(md, at, dir, g + ni)));
    };
    std::vector<double> g0(ni + nv);
    if (!gradient(p, theta.data(), g0.data()))
        return H;
    auto column = [&](FreeBlock &q, int j) {
        std::vector<double> gp(ni + nv), gm(ni + nv);
        const double d = 1e-5 * std::max(std::fabs(theta[j]), 1e-2);
        std::vector<double> tp = theta, tm = theta;
        tp[j] += d;
        tm[j] -= d;
        const bool up = tp[j] <= q.upper()[j] && gradient(q, tp.data(), gp.data());
        const bool down = tm[j] >= q.lower()[j] && gradient(q, tm.data(), gm.data());
        for (int s = 0; s < ni + nv; ++s) {
            const int i = s < ni ? in[s] : s - ni;
            const double e = up && down ? (gp[s] - gm[s]) / (2.0 * d)
                             : up       ? (gp[s] - g0[s]) / d
                             : down     ? (g0[s] - gm[s]) / d
                                        : std::numeric_limits<double>::quiet_NaN();
            (tangents ? H(j, i) : H(i, j)) = e;
        }
    };
    const int items = static_cast<int>(moved.size());
    const int W = std::max(1, std::min(items, static_cast<int>(std::thread::hardware_concurrency())));
    std::vector<FreeBlock> copies(static_cast<size_t>(W - 1), p);
    const int base = p.evaluations();
    eng::share(items, W, [&](int c, int w) { column(w == 0 ? p : copies[w - 1], moved[c]); });
    for (const FreeBlock &q : copies)
        p.add_evaluations(q.evaluations() - base);
    // The free block symmetric.
    for (int a : p.free())
        for (int b : p.free())
            if (a < b)
                H(a, b) = H(b, a) = 0.5 * (H(a, b) + H(b, a));
    return H;
}

// The fit (or the evaluation) from theta0, in the data's units.
inline Estimates fit_free_block(const Model &md, const double *y, const double *presample, const double *theta0,
                                const std::vector<bool> &free, const Request &opt)
{
    FreeBlock p(md, y, presample, free);
    const int n = md.count(), nf = static_cast<int>(p.free().size()), T = md.T;
    Estimates r;
    std::vector<double> theta(theta0, theta0 + n);
    p.to_fit(theta);
    p.bound_asymmetry(theta.data());
    if (opt.optimise && nf > 0) {
        if (!std::isfinite(p.value(theta.data()))) {
            r.status = eng::Infeasible;
            r.theta.assign(theta0, theta0 + n);
            return r;
        }
        r.status = detail::climb(p, theta, opt.max_evaluations);
        detail::off_the_ridge(p, theta, r.status, opt.max_evaluations);
    }
    std::vector<double> h(static_cast<size_t>(T) * md.K);
    std::vector<double> R(static_cast<size_t>(md.correlation == Dynamic ? T : 1) * md.K * md.K);
    std::vector<double> Q(md.correlation == Dynamic ? static_cast<size_t>(md.n) * md.K * md.K : 0);
    // (The composite likelihood has no variance terms, so no units; it
    // gives no correlations: NaN.)
    const bool pairs = md.composite != FullLikelihood;
    r.loglik = p.value(theta.data(), {h.data(), R.data(), Q.empty() ? nullptr : Q.data()}) - (pairs ? 0.0 : p.log_units());
    if (pairs) {
        std::fill(R.begin(), R.end(), std::numeric_limits<double>::quiet_NaN());
        std::fill(Q.begin(), Q.end(), std::numeric_limits<double>::quiet_NaN());
    }
    if (!std::isfinite(r.loglik)) {  // only where nothing was climbed: a climb ends where it is defined
        r.status = eng::Infeasible;
        r.theta.assign(theta0, theta0 + n);
        return r;
    }
    r.scores = Eigen::MatrixXd::Constant(opt.scores ? T : 0, n, std::numeric_limits<double>::quiet_NaN());
    if (opt.scores && nf > 0) {
        std::vector<double> g(nf), S(static_cast<size_t>(T) * nf);
        p.gradient(theta.data(), g.data(), S.data());
        for (int s = 0; s < nf; ++s) {
            const int i = p.free()[s];
            for (int t = 0; t < T; ++t)
                r.scores(t, i) = S[t + static_cast<size_t>(s) * T] / p.scale(i);
        }
    }
    if (opt.hessian && nf > 0) {
        r.hessian = hessian_rows(p, theta);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                r.hessian(i, j) /= p.scale(i) * p.scale(j);
    }
    r.evaluations = p.evaluations();
    for (int k = 0; k < md.K; ++k)
        for (int t = 0; t < T; ++t)
            h[t + static_cast<size_t>(k) * T] *= p.unit(k) * p.unit(k);
    r.h = std::move(h);
    r.R = std::move(R);
    r.Q = std::move(Q);
    p.to_data(theta);
    r.theta = theta;
    return r;
}

}  // namespace mv

#endif
