// logvarexogfilter: exponential variance model with an exogenous series.
//
//   h = logvarexogfilter(e, theta, backcast, p, o, q, m, T, x)
//
// log h[t] = theta[0] + x[t] + sum_i theta[1+i] e[t-1-i] / h[t-1-i]
//          + sum_i theta[1+p+i] |e[t-1-i] / h[t-1-i]|
//          + sum_i theta[1+p+o+i] log h[t-1-i]      for t = m .. T-1,
// h[0 .. m-1] = backcast(1)^2; later entries stay 0.  The residual terms
// divide by the variance itself, not by its root.
#include <cmath>

#include "gateway.h"
#include "kernel.h"
#include "logvarexogfilter.h"

VOLK_EXPORT void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[])
{
    gw::inputs(nrhs, 9, "Nine inputs required.");
    gw::outputs(nlhs == 1, "One output required.");
    const gw::ThreeLags s = gw::three_lags(prhs, 3);
    const gw::In e = gw::array(prhs[0], "Residual series");
    const gw::In theta = gw::array(prhs[1], "Parameter vector");
    const gw::In b = gw::array(prhs[2], "Back-cast value");
    const gw::In x = gw::array(prhs[8], "Exogenous series");

    gw::filter_limits(s, e.n, "the number of elements of the residual series", theta, b);
    if (s.T > s.m)
        gw::at_least(x, s.T, "Exogenous series");

    double *h = gw::create_like(&plhs[0], prhs[0], "Residual series");
    kern::logvarexogfilter(kern::Filter(s.p, s.o, s.q, s.m, s.T), e.pr, theta.pr, b.pr, x.pr, h);
}
