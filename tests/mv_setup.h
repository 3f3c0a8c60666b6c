// mvolengine's model setup by name, laid out as the engine reads it
// (estimation/engine/multivariate/model.h), and a model's parameters at
// plausible values: for the tests, the random calls and the benchmarks.
#ifndef VOLK_TEST_MV_SETUP_H
#define VOLK_TEST_MV_SETUP_H

#include <vector>

#include "engine/multivariate/model.h"

namespace th {

struct MvSetup {
    int P = 1;
    bool spillover = false;
    mv::Correlation correlation = mv::Constant;
    int m = 1, n = 1;
    mv::Density density = mv::Normal;
    mv::Mean mean = mv::ConstantMean;
    int maxeval = 10000;
    bool optimise = false, hessian = false;
    bool asymmetric = false;  // the dynamic correlation's news
    bool on_correlation = false, centred = false;  // and its conventions
    mv::Composite composite = mv::FullLikelihood;   // or pairs' composite likelihood

    mv::Model model(int K, int T) const
    {
        mv::Model md;
        md.K = K;
        md.T = T;
        md.P = P;
        md.spillover = spillover;
        md.correlation = correlation;
        md.m = m;
        md.n = n;
        md.asymmetric = asymmetric && correlation == mv::Dynamic;
        md.on_correlation = on_correlation;
        md.centred = centred;
        md.density = density;
        md.mean = mean;
        md.composite = composite;
        return md;
    }

    std::vector<double> vec() const
    {
        namespace at = mv::setup;
        std::vector<double> v(at::count);
        v[at::P] = P;
        v[at::spillover] = spillover;
        v[at::correlation] = correlation == mv::Dynamic && asymmetric ? 3 : correlation;
        v[at::dcc_m] = m;
        v[at::dcc_n] = n;
        v[at::density] = density;
        v[at::mean] = mean;
        v[at::maxeval] = maxeval;
        v[at::optimise] = optimise;
        v[at::hessian] = hessian;
        v[at::on_correlation] = on_correlation;
        v[at::centred] = centred;
        v[at::composite] = composite;
        return v;
    }
};

// A model with random parts: one or two lags, with or without
// spillovers, constant or dynamic correlation of one or two lags each
// (the dynamic one's news symmetric or not, its recursion on Q or R, its
// target centred or not, one in four by the composite likelihood of
// pairs), normal or t, constant or zero mean.
template <class Rng>
MvSetup random_setup(Rng &g)
{
    MvSetup s;
    s.P = g.integer(1, 2);
    s.spillover = g.integer(0, 1) == 1;
    s.correlation = g.integer(0, 1) ? mv::Dynamic : mv::Constant;
    s.m = g.integer(1, 2);
    s.n = g.integer(1, 2);
    s.density = g.integer(0, 1) ? mv::StudentT : mv::Normal;
    s.mean = g.integer(0, 1) ? mv::ZeroMean : mv::ConstantMean;
    s.asymmetric = s.correlation == mv::Dynamic && g.integer(0, 1) == 1;
    s.on_correlation = s.correlation == mv::Dynamic && g.integer(0, 1) == 1;
    s.centred = s.correlation == mv::Dynamic && g.integer(0, 1) == 1;
    if (s.correlation == mv::Dynamic && g.integer(0, 3) == 0)
        s.composite = g.integer(0, 1) ? mv::AllPairs : mv::AdjacentPairs;
    return s;
}

// Parameters of a stationary model, from draws u(lo, hi) in [0, 1):
// means near 0, omega 0.05 .. 0.2, each lag's own terms alpha 0.02 .. 0.1
// and beta 0.5 .. 0.8 over P, spillovers 0 .. 0.03 over P K, correlation
// parameters in -0.5 .. 0.5 (constant) or a 0.02 .. 0.05, b 0.8 .. 0.9
// and g 0 .. 0.03 over the lags (dynamic), nu 5 .. 10.
template <class Draw>
std::vector<double> plausible(const mv::Model &md, Draw &&u)
{
    std::vector<double> th(md.count());
    const int K = md.K;
    for (int k = 0; k < md.n_mu(); ++k)
        th[k] = u(-0.1, 0.1);
    for (int k = 0; k < K; ++k)
        th[md.i_omega() + k] = u(0.05, 0.2);
    for (int L = 0; L < md.P; ++L)
        for (int j = 0; j < md.per_lag(); ++j) {
            const bool own = !md.spillover || j / K == j % K;
            th[md.i_A() + L * md.per_lag() + j] = own ? u(0.02, 0.1) / md.P : u(0.0, 0.03) / (md.P * K);
            th[md.i_B() + L * md.per_lag() + j] = own ? u(0.5, 0.8) / md.P : u(0.0, 0.03) / (md.P * K);
        }
    for (int i = 0; i < md.n_corr(); ++i)
        th[md.i_corr() + i] = md.correlation == mv::Constant ? u(-0.5, 0.5)
                              : i < md.m                     ? u(0.02, 0.05) / md.m
                              : i < md.m + md.n              ? u(0.8, 0.9) / md.n
                                                             : u(0.0, 0.03) / md.m;
    if (md.density == mv::StudentT)
        th[md.i_shape()] = u(5.0, 10.0);
    return th;
}

}  // namespace th

#endif
