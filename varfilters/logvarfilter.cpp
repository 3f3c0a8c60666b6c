// logvarfilter: conditional variance of an exponential (log-variance) model.
//
//   h = logvarfilter(e, theta, backcast, p, o, q, m, T)
//
// log h[t] = theta[0] + sum_i theta[1+i] e[t-1-i] / sqrt(h[t-1-i])
//          + sum_i theta[1+p+i] |e[t-1-i] / sqrt(h[t-1-i])|
//          + sum_i theta[1+p+o+i] log h[t-1-i]      for t = m .. T-1,
// h[0 .. m-1] = backcast(1)^2; later entries stay 0.
#include <cmath>

#include "gateway.h"
#include "kernel.h"

namespace {

void logvarfilter(const double *e, const double *theta, int p, int o, int q, int m, int T,
                  const double *backcast, double *h)
{
    p = kern::order(p);
    o = kern::order(o);
    q = kern::order(q);
    if (m > 0) {
        const double b2 = kern::sq(backcast[0]);
        for (int t = 0; t < m; ++t)
            h[t] = b2;
    }
    if (T <= m)  // nothing filtered: the parameters may be empty
        return;
    const double *a = theta + 1;
    const double *g = a + p;
    const double *beta = g + o;
    for (int t = m; t < T; ++t) {
        double s = theta[0];
        for (int i = 0; i < p; ++i)
            s += (a[i] * e[t - 1 - i]) / std::sqrt(h[t - 1 - i]);
        for (int i = 0; i < o; ++i)
            s += g[i] * std::fabs(e[t - 1 - i] / std::sqrt(h[t - 1 - i]));
        for (int i = 0; i < q; ++i)
            s += beta[i] * std::log(h[t - 1 - i]);
        h[t] = std::exp(s);
    }
}

}  // namespace

VOLK_EXPORT void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[])
{
    gw::inputs(nrhs, 8, "Eight inputs required.");
    gw::outputs(nlhs == 1, "One output required.");
    const int p = gw::scalar(prhs[3], "Lag order p");
    const int o = gw::scalar(prhs[4], "Lag order o");
    const int q = gw::scalar(prhs[5], "Lag order q");
    const int m = gw::scalar(prhs[6], "First filtered index m");
    const int T = gw::scalar(prhs[7], "End of range T");
    const gw::In e = gw::array(prhs[0], "Residual series");
    const gw::In theta = gw::array(prhs[1], "Parameter vector");
    const gw::In b = gw::array(prhs[2], "Back-cast value");

    gw::filter_limits(m, T, e.n, "the number of elements of the residual series",
                      {{p, "Lag order p"}, {o, "Lag order o"}, {q, "Lag order q"}}, theta, b);

    double *h = gw::create_like(&plhs[0], prhs[0], "Residual series");
    logvarfilter(e.pr, theta.pr, p, o, q, m, T, b.pr, h);
}
