// A multivariate volatility model of K series: each series' mean, the
// variances' recursion (each on its own past, or with spillovers from every
// series), the conditional correlation (constant or dynamic) and the joint
// distribution of the standardised residuals; where each block's
// parameters sit in the parameter vector.
//
// The parameter vector, in this order:
//   mu        K means (constant mean only)
//   omega     K constants
//   A         P lags of the data terms: K diagonal entries per lag, or,
//             with spillovers, K x K entries per lag in the kernel's
//             layout (row k holds series k's equation, element k K + l)
//   B         P lags of the variance terms, the same way
//   corr      the correlation's parameters (its home's count: the
//             dynamic one's a_1 .. a_m, b_1 .. b_n, then g_1 .. g_m where
//             its news is asymmetric)
//   shape     the distribution's (its home's count)
#ifndef VOLK_ENGINE_MULTIVARIATE_MODEL_H
#define VOLK_ENGINE_MULTIVARIATE_MODEL_H

#include <vector>

namespace mv {

// The setup's correlation code 3 is the dynamic one with asymmetric news.
enum Correlation { Constant = 1, Dynamic = 2 };
enum Density { Normal = 1, StudentT = 2 };
enum Mean { ConstantMean = 1, ZeroMean = 2 };
// The likelihood: the model's, or the composite likelihood of pairs of
// series (adjacent ones, or all), each pair its own bivariate model.
enum Composite { FullLikelihood = 0, AdjacentPairs = 1, AllPairs = 2 };

// The setup vector's layout, as the m-code writes it.
namespace setup {
// (composite, the last, may be left out: the model's own likelihood.)
enum { P, spillover, correlation, dcc_m, dcc_n, density, mean, maxeval, optimise, hessian, on_correlation, centred,
       composite, count };
}

struct Model {
    int K = 0, T = 0;
    int P = 1;
    bool spillover = false;
    Correlation correlation = Constant;
    int m = 1, n = 1;  // the dynamic correlation's lags of the news and of Q
    // The dynamic correlation's asymmetric news (the negative parts' own
    // terms, one per lag of the news), and the coefficient of their sum in
    // the stationarity constraint (the fit's, from its data).
    bool asymmetric = false;
    double asymmetry = 1.0;
    // Conventions of the dynamic correlation: its recursion on the lagged
    // correlations R rather than on the lagged Q's, and its target the
    // residuals' sample correlation (centred on their means) rather than
    // their uncentred one.
    bool on_correlation = false;
    bool centred = false;
    Density density = Normal;
    Mean mean = ConstantMean;
    Composite composite = FullLikelihood;
    // The dynamic correlation's target where the caller gives it (K x K,
    // a correlation matrix): a fit's is then not computed from its
    // residuals.  Null: computed.
    const double *target = nullptr;

    int n_mu() const { return mean == ConstantMean ? K : 0; }
    // Entries of one lag's A (or B) that are parameters.
    int per_lag() const { return spillover ? K * K : K; }
    int n_corr() const { return correlation == Constant ? K * (K - 1) / 2 : m + n + (asymmetric ? m : 0); }
    int n_shape() const { return density == StudentT ? 1 : 0; }

    int i_omega() const { return n_mu(); }
    int i_A() const { return i_omega() + K; }
    int i_B() const { return i_A() + P * per_lag(); }
    int i_corr() const { return i_B() + P * per_lag(); }
    int i_shape() const { return i_corr() + n_corr(); }
    int count() const { return i_shape() + n_shape(); }

    // Where parameter entry j of a lag block (A or B) sits in the kernel's
    // K x K layout of that lag.
    int cell(int j) const { return spillover ? j : j * K + j; }
};

}  // namespace mv

#endif
