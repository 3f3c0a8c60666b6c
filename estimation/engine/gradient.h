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
    // The log-likelihood at th.
    virtual double value(const double *th) = 0;
    // The log-likelihood at th; its gradient into g (n entries).
    virtual double eval(const double *th, double *g) = 0;
    // The outer product of the observations' scores, sum of s_t s_t'.
    virtual Eigen::MatrixXd score_outer(const double *th) = 0;
    // The exact Hessian into H, and with J the scores' outer product into
    // it, where the model has them; false otherwise (or where the
    // likelihood is not defined at th).
    virtual bool hessian(const double *, Eigen::MatrixXd &, Eigen::MatrixXd *) { return false; }
};

// Any model, on Dual numbers of N derivatives (N at least the parameter
// count).
template <int N>
class GradientN : public Gradient {
public:
    GradientN(const Model &s, const double *y) : s_(s), y_(y), w_(s), wv_(s), p_(s.n()), each_(s.n_obs()) {}

    double value(const double *th) override { return loglik(s_, y_, th, wv_); }

    double eval(const double *th, double *g) override
    {
        const Dual<N> ll = loglik(s_, y_, params(th), w_);
        for (int i = 0; i < s_.n(); ++i)
            g[i] = ll.d[i];
        return ll.v;
    }

    Eigen::MatrixXd score_outer(const double *th) override
    {
        const int n = s_.n();
        loglik(s_, y_, params(th), w_, each_.data());
        Eigen::MatrixXd J = Eigen::MatrixXd::Zero(n, n);
        Eigen::VectorXd st(n);
        for (int t = 0; t < s_.n_obs(); ++t) {
            for (int i = 0; i < n; ++i)
                st[i] = each_[t].d[i];
            J.selfadjointView<Eigen::Lower>().rankUpdate(st);
        }
        return J.selfadjointView<Eigen::Lower>();
    }

private:
    const Dual<N> *params(const double *th)
    {
        for (int i = 0; i < s_.n(); ++i)
            p_[i] = Dual<N>::param(th[i], i);
        return p_.data();
    }

    const Model &s_;
    const double *y_;
    Work<Dual<N>> w_;
    Work<double> wv_;
    std::vector<Dual<N>> p_, each_;
};

}  // namespace eng

#endif
