// trilunpack: a packed column unpacked into the lower triangle, diagonal
// included, of a new n x n matrix; the upper triangle stays 0.  n is the
// largest order whose triangle fits the column.
//
//   B = trilunpack(v)
#include <cmath>
#include <cstring>

#include "gateway.h"

namespace {

void trilunpack(const double *v, double *B, int n)
{
    for (int j = 0; j < n; ++j) {
        std::memcpy(B + j * n + j, v, sizeof(double) * static_cast<size_t>(n - j));
        v += n - j;
    }
}

// The largest n with n (n + 1) / 2 <= M, by the integer square root of 8M + 1.
int order_of_length(int M)
{
    const int s = static_cast<int>(std::sqrt(static_cast<double>(8 * M + 1)));
    return (s + 1) / 2 - 1;
}

}  // namespace

VOLK_EXPORT void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[])
{
    gw::inputs(nrhs, 1, "One inputs required.");
    gw::outputs(nlhs == 1, "One output required.");
    const size_t rows = mxGetM(prhs[0]);
    if (mxGetN(prhs[0]) != 1)
        mexErrMsgTxt("Column vector required.");
    const gw::In v = gw::array(prhs[0], "Packed column");
    // 8M + 1 must fit a 32-bit integer.
    if (rows > 268435455)
        mexErrMsgTxt("Packed column must not have more than 268435455 elements.");
    const int n = order_of_length(static_cast<int>(rows));

    double *B = gw::create(&plhs[0], n, n);
    trilunpack(v.pr, B, n);
}
