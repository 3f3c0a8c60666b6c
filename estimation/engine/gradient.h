// The log-likelihood with its exact gradient and each observation's
// score: in general by Dual numbers through the likelihood's own code; for
// the GARCH model with a constant or zero mean and normal or Student's t
// errors, the models fitted most often, by the derivative recursions of
// the variance in one pass (garch_gradient.h, chosen in problem.h).
#ifndef VOLK_ENGINE_GRADIENT_H
#define VOLK_ENGINE_GRADIENT_H

#include <Eigen/Dense>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "likelihood.h"

namespace eng {

class Gradient {
public:
    virtual ~Gradient() = default;
    // The log-likelihood at params.
    virtual double value(const double *params) = 0;
    // The log-likelihood at k points, ll[i] at points[i], each the bits
    // value() gives.
    virtual void values(const double *const *points, int k, double *ll)
    {
        for (int i = 0; i < k; ++i)
            ll[i] = value(points[i]);
    }
    // The log-likelihood at params; its gradient into g (n entries).
    virtual double eval(const double *params, double *g) = 0;
    // The outer product of the observations' scores, sum of s_t s_t'.
    virtual Eigen::MatrixXd score_outer(const double *params) = 0;
    // The exact Hessian into H, and with J the scores' outer product into
    // it, where the model has them; false otherwise (or where the
    // likelihood is not defined at params).
    virtual bool hessian(const double *, Eigen::MatrixXd &, Eigen::MatrixXd *) { return false; }
    // Each observation's score into the rows of S (T x n), where the pass
    // keeps them; false otherwise.
    virtual bool scores(const double *, Eigen::MatrixXd &) { return false; }
};

// Any model, on Dual numbers of N derivatives (N at least the parameter
// count).
template <int N>
class GradientN : public Gradient {
public:
    GradientN(const Model &model, const double *y)
            : model_(model), y_(y), work_(model), values_(model), duals_(model.n()), each_(model.n_obs())
    {
    }

    double value(const double *params) override { return loglik(model_, y_, params, values_); }

    double eval(const double *params, double *g) override
    {
        const Dual<N> ll = loglik(model_, y_, duals(params), work_);
        for (int i = 0; i < model_.n(); ++i)
            g[i] = ll.d[i];
        return ll.v;
    }

    bool scores(const double *params, Eigen::MatrixXd &S) override
    {
        loglik(model_, y_, duals(params), work_, each_.data());
        S.resize(model_.n_obs(), model_.n());
        for (int t = 0; t < model_.n_obs(); ++t)
            for (int i = 0; i < model_.n(); ++i)
                S(t, i) = each_[t].d[i];
        return true;
    }

    Eigen::MatrixXd score_outer(const double *params) override
    {
        const int n = model_.n();
        loglik(model_, y_, duals(params), work_, each_.data());
        Eigen::MatrixXd J = Eigen::MatrixXd::Zero(n, n);
        Eigen::VectorXd st(n);
        for (int t = 0; t < model_.n_obs(); ++t) {
            for (int i = 0; i < n; ++i)
                st[i] = each_[t].d[i];
            J.selfadjointView<Eigen::Lower>().rankUpdate(st);
        }
        return J.selfadjointView<Eigen::Lower>();
    }

private:
    const Dual<N> *duals(const double *params)
    {
        for (int i = 0; i < model_.n(); ++i)
            duals_[i] = Dual<N>::param(params[i], i);
        return duals_.data();
    }

    const Model &model_;
    const double *y_;
    Work<Dual<N>> work_;
    Work<double> values_;
    std::vector<Dual<N>> duals_, each_;
};

}  // namespace eng

#endif
