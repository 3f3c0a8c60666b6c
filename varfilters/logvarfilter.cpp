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
    const gw::ThreeLags s = gw::three_lags(prhs, 3);
    const gw::In e = gw::array(prhs[0], "Residual series");
    const gw::In theta = gw::array(prhs[1], "Parameter vector");
    const gw::In b = gw::array(prhs[2], "Back-cast value");

    gw::filter_limits(s, e.n, "the number of elements of the residual series", theta, b);

    double *h = gw::create_like(&plhs[0], prhs[0], "Residual series");
    logvarfilter(e.pr, theta.pr, s.p, s.o, s.q, s.m, s.T, b.pr, h);
}
