// powvarfilter: power-transformed variance models.
//
//   h = powvarfilter(x, y, theta, lambda, nu, [], p, o, q, m, T, backcast)
//
// h[t]^nu = theta[0] + sum_i theta[1+i] x[t-1-i]^lambda
//         + sum_i theta[1+p+i] y[t-1-i]^lambda
//         + sum_j theta[1+p+o+j] h[t-1-j]^nu       for t = m .. T-1,
// h[0 .. m-1] = backcast(1).  The output is a column of T entries.
#include <cmath>

#include "gateway.h"
#include "kernel.h"
#include "powvarfilter.h"

// No count tests: the output goes into plhs[0] whatever nlhs is, and inputs
// after the twelfth are ignored.  Fewer than twelve would be read from
// beyond the host's input list.
VOLK_EXPORT void mexFunction(int, mxArray *plhs[], int nrhs, const mxArray *prhs[])
{
    if (nrhs < 12)
        mexErrMsgTxt("At least twelve inputs required.");
    const gw::ThreeLags s = gw::three_lags(prhs, 6);
    const gw::In x = gw::array(prhs[0], "First series");
    const gw::In y = gw::array(prhs[1], "Second series");
    const gw::In theta = gw::array(prhs[2], "Parameter vector");
    const gw::In lambda = gw::array(prhs[3], "Data power lambda");
    const gw::In nu = gw::array(prhs[4], "Power nu");
    const gw::In b = gw::array(prhs[11], "Back-cast value");

    // The output holds exactly T entries.
    gw::nonnegative(s.T, "End of range T");
    gw::filter_limits(s, s.T, "the end of range T", theta, b);
    if (s.T > s.m) {
        if (s.p > 0)
            gw::at_least(x, s.T - 1, "First series");
        if (s.o > 0)
            gw::at_least(y, s.T - 1, "Second series");
        if (s.p > 0 || s.o > 0)
            gw::at_least(lambda, 1, "Data power lambda");
        gw::at_least(nu, 1, "Power nu");
    }

    double *h = gw::create(&plhs[0], s.T, 1);
    kern::powvarfilter(kern::Filter(s.p, s.o, s.q, s.m, s.T), x.pr, y.pr, theta.pr, lambda.pr, nu.pr, b.pr, h);
}
