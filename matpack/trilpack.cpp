// trilpack: the lower triangle of a square matrix, diagonal included,
// packed column by column into a column of n(n+1)/2 entries.
//
//   v = trilpack(A)
#include <cstring>

#include "gateway.h"

namespace {

void trilpack(double *v, const double *A, int n)
{
    for (int j = 0; j < n; ++j) {
        std::memcpy(v, A + j * n + j, sizeof(double) * static_cast<size_t>(n - j));
        v += n - j;
    }
}

}  // namespace

VOLK_EXPORT void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[])
{
    gw::inputs(nrhs, 1, "One inputs required.");
    gw::outputs(nlhs == 1, "One output required.");
    const size_t rows = mxGetM(prhs[0]);
    if (mxGetN(prhs[0]) != rows)
        mexErrMsgTxt("Square Matrix required.");
    const gw::In A = gw::array(prhs[0], "Matrix");
    // n (n + 1) must fit the 32-bit count of the packed column.
    if (rows > 46340)
        mexErrMsgTxt("Matrix order must not exceed 46340.");
    const int n = static_cast<int>(rows);

    double *v = gw::create(&plhs[0], n * (n + 1) / 2, 1);
    trilpack(v, A.pr, n);
}
