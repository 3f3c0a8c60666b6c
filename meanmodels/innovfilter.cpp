// innovfilter: innovations of a moving-average model of order q.
//
//   [e, S] = innovfilter(x, theta, q, T)
//
// e[t] = x[t] - sum_j theta[j] e[t-1-j]     for t = q .. T-1,
// e[0 .. q-1] = 0, S = sum of e[t]^2 over the filtered entries.
#include <vector>

#include "gateway.h"
#include "innovfilter.h"
#include "kernel.h"

VOLK_EXPORT void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[])
{
    gw::inputs(nrhs, 4, "Four inputs required.");
    gw::outputs(nlhs == 1 || nlhs == 2, "One or Two outputs required.");
    const int q = gw::scalar(prhs[2], "Moving-average order q");
    const int T = gw::scalar(prhs[3], "End of range T");
    const gw::In x = gw::array(prhs[0], "Series");
    const gw::In theta = gw::array(prhs[1], "Moving-average coefficients");

    // q is also the first filtered index; a negative order counts as 0.
    const int m = gw::order(q);
    if (m > x.n)
        gw::fail("Moving-average order q must not exceed the number of elements of the series.");
    if (T > x.n)
        gw::fail("End of range T must not exceed the number of elements of the series.");
    if (T > m)
        gw::at_least(theta, m, "Moving-average coefficients");

    double *e = gw::create_like(&plhs[0], prhs[0], "Series");
    std::vector<double> scratch;
    double *S = nlhs == 2 ? gw::create(&plhs[1], 1, 1) : gw::scratch(scratch, 1);
    kern::innovfilter(x.pr, theta.pr, q, T, e, S);
}
