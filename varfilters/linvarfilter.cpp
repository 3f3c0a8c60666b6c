// linvarfilter: conditional variance of a linear GARCH(p, q) model.
//
//   h = linvarfilter(e, theta, backcast, p, q, m, T)
//
// h[t] = theta[0] + sum_i theta[1+i] e[t-1-i]^2 + sum_j theta[1+p+j] h[t-1-j]
// for t = m .. T-1; h[0 .. m-1] = backcast(1); later entries stay 0.
#include "gateway.h"
#include "kernel.h"
#include "linvarfilter.h"

VOLK_EXPORT void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[])
{
    gw::inputs(nrhs, 7, "Seven inputs required.");
    gw::outputs(nlhs == 1, "One output required.");
    const int p = gw::scalar(prhs[3], "Lag order p");
    const int q = gw::scalar(prhs[4], "Lag order q");
    const int m = gw::scalar(prhs[5], "First filtered index m");
    const int T = gw::scalar(prhs[6], "End of range T");
    const gw::In e = gw::array(prhs[0], "Residual series");
    const gw::In theta = gw::array(prhs[1], "Parameter vector");
    const gw::In b = gw::array(prhs[2], "Back-cast value");

    gw::filter_limits(m, T, e.n, "the number of elements of the residual series",
                      {{p, "Lag order p"}, {q, "Lag order q"}}, theta, b);

    double *h = gw::create_like(&plhs[0], prhs[0], "Residual series");
    kern::linvarfilter(kern::Filter(p, 0, q, m, T), e.pr, theta.pr, b.pr, h);
}
