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
#include "riskpremfilter.h"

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
    double *h = nlhs >= 2 ? gw::create_like(&plhs[1], prhs[0], "Data series") : gw::scratch(scratch_h, y.n);
    double *L = nlhs >= 3 ? gw::create(&plhs[2], 1, 1) : gw::scratch(scratch_L, 1);
    std::vector<double> u;
    const kern::RiskPremModel<double> model{
        kern::Filter(p, 0, q, m, T), gw::order(n), theta.pr, omega.pr, lambda.pr, alpha.pr, beta.pr};
    L[0] = kern::riskpremfilter(model, y.pr, b.pr, gw::scratch(u, y.n), res, h);
}
