// threshvarfilter: the threshold (asymmetric) variance model on two
// prepared series.
//
//   h = threshvarfilter(x, y, theta, backcast, p, o, q, m, T)
//
// h[t] = theta[0] + sum_i theta[1+i] x[t-1-i] + sum_i theta[1+p+i] y[t-1-i]
//        + sum_j theta[1+p+o+j] h[t-1-j]          for t = m .. T-1,
// h[0 .. m-1] = backcast(1); later entries stay 0.  Neither series is
// squared or transformed.
#include "gateway.h"
#include "kernel.h"
#include "threshvarfilter.h"

VOLK_EXPORT void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[])
{
    gw::inputs(nrhs, 9, "Nine inputs required.");
    gw::outputs(nlhs == 1, "One output required.");
    const gw::ThreeLags s = gw::three_lags(prhs, 4);
    const gw::In x = gw::array(prhs[0], "First series");
    const gw::In y = gw::array(prhs[1], "Second series");
    const gw::In theta = gw::array(prhs[2], "Parameter vector");
    const gw::In b = gw::array(prhs[3], "Back-cast value");

    gw::filter_limits(s, x.n, "the number of elements of the first series", theta, b);
    if (s.T > s.m && s.o > 0)
        gw::at_least(y, s.T - 1, "Second series");

    double *h = gw::create_like(&plhs[0], prhs[0], "First series");
    kern::threshvarfilter(kern::Filter(s.p, s.o, s.q, s.m, s.T), x.pr, y.pr, theta.pr, b.pr, h);
}
