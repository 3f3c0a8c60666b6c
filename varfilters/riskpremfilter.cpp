// riskpremfilter: variance-in-mean model, in one pass over the observations.
//
//   [res, h, L] = riskpremfilter(y, ~, backcast, theta, omega, lambda,
//                                alpha, beta, m, n, p, q, T)
//
// h[t]   = omega + sum_i alpha[i] u[t-1-i]^2 + sum_i beta[i] h[t-1-i]
// res[t] = y[t] - lambda sqrt(h[t]) - sum_i theta[i] res[t-1-i]
// L      = sum of res[t]^2 / h[t]                  for t = m .. T-1.
// Presample: h = backcast^2, res = 0; the working residuals u equal res
// except in the presample, where they hold the back-cast value.
#include <cmath>
#include <vector>

#include "gateway.h"
#include "kernel.h"

namespace {

// The model's orders and coefficients, by name.
struct Model {
    kern::Filter f;  // p squared-residual lags, q lagged variances, over m .. T-1
    int n;           // moving-average order, 0 when negative
    const double *theta, *omega, *lambda, *alpha, *beta;
};

// The recursion over t = m .. T-1, returning the sum; K > 0: n = p = q = K.
template <int K>
double recursion(const Model &M, const double *y, double *u, double *res, double *h)
{
    const int n = K > 0 ? K : M.n, p = K > 0 ? K : M.f.p, q = K > 0 ? K : M.f.q;
    const int m = M.f.m, T = M.f.T;
    const double w = M.omega[0], lam = M.lambda[0];
    double sum = 0.0;
    // The latest values of the three series, kept in registers.
    double h1 = m > 0 ? h[m - 1] : 0.0, u1 = m > 0 ? u[m - 1] : 0.0, r1 = m > 0 ? res[m - 1] : 0.0;
    for (int t = m; t < T; ++t) {
        double v = w;
        if (p > 0) {
            v += M.alpha[0] * kern::sq(u1);
            for (int i = 1; i < p; ++i)
                v += M.alpha[i] * kern::sq(u[t - 1 - i]);
        }
        v = kern::add_lags(v, M.beta, q, h1, h, t);
        h[t] = h1 = v;
        const double r = kern::sub_lags(y[t] - lam * std::sqrt(v), M.theta, n, r1, res, t);
        res[t] = r1 = r;
        u[t] = u1 = r;
        sum += kern::sq(r) / v;
    }
    return sum;
}

// Presample: h = backcast^2, u = backcast, res = 0.  Returns the sum.
double riskpremfilter(const Model &M, const double *y, const double *backcast, double *u, double *res,
                      double *h)
{
    if (!M.f.open(h, backcast, true))
        return 0.0;
    for (int i = 0; i < M.f.m; ++i) {
        u[i] = backcast[0];
        res[i] = 0.0;
    }
    double sum = 0.0;
    kern::with_order<1, 2>(kern::common_order({M.n, M.f.p, M.f.q}),
                           [&](auto K) { sum = recursion<K>(M, y, u, res, h); });
    return sum;
}

}  // namespace

VOLK_EXPORT void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[])
{
    gw::inputs(nrhs, 13, "Thirteen inputs required.");
    gw::outputs(nlhs >= 1 && nlhs <= 3, "One, Two, or Three outputs required.");
    const int m = gw::scalar(prhs[8], "First filtered index m");
    const int n = gw::scalar(prhs[9], "Moving-average order n");
    const int p = gw::scalar(prhs[10], "Lag order p");
    const int q = gw::scalar(prhs[11], "Lag order q");
    const int T = gw::scalar(prhs[12], "End of range T");
    const gw::In y = gw::array(prhs[0], "Data series");
    const gw::In b = gw::array(prhs[2], "Back-cast value");
    const gw::In theta = gw::array(prhs[3], "Moving-average coefficients");
    const gw::In omega = gw::array(prhs[4], "Variance constant omega");
    const gw::In lambda = gw::array(prhs[5], "Volatility-in-mean coefficient lambda");
    const gw::In alpha = gw::array(prhs[6], "Squared-residual coefficients alpha");
    const gw::In beta = gw::array(prhs[7], "Lagged-variance coefficients beta");

    gw::range(m, T, y.n, "the number of elements of the data series");
    gw::lag(n, m, "Moving-average order n");
    gw::lag(p, m, "Lag order p");
    gw::lag(q, m, "Lag order q");
    if (T > m) {
        gw::at_least(theta, gw::order(n), "Moving-average coefficients");
        gw::at_least(omega, 1, "Variance constant omega");
        gw::at_least(lambda, 1, "Volatility-in-mean coefficient lambda");
        gw::at_least(alpha, gw::order(p), "Squared-residual coefficients alpha");
        gw::at_least(beta, gw::order(q), "Lagged-variance coefficients beta");
    }
    if (m > 0)
        gw::at_least(b, 1, "Back-cast value");

    // All three outputs are computed; those without a slot live in scratch
    // storage for the call, as does the working series.
    double *res = gw::create_like(&plhs[0], prhs[0], "Data series");
    std::vector<double> scratch_h, scratch_L;
    double *h = nlhs >= 2 ? gw::create_like(&plhs[1], prhs[0], "Data series")
                          : gw::scratch(scratch_h, y.n);
    double *L = nlhs >= 3 ? gw::create(&plhs[2], 1, 1) : gw::scratch(scratch_L, 1);
    std::vector<double> u;
    const Model model{kern::Filter(p, 0, q, m, T), gw::order(n), theta.pr, omega.pr, lambda.pr, alpha.pr, beta.pr};
    L[0] = riskpremfilter(model, y.pr, b.pr, gw::scratch(u, y.n), res, h);
}
