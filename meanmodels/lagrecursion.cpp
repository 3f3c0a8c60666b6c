// lagrecursion: autoregressive series built column by column.
//
//   y = lagrecursion(x, c, p, ~)
//
// y(t,j) = x(t,j) + sum_k c(k,j) y(t-1-k,j)    for t = p .. M-1,
// y(t,j) = x(t,j) for t < p; c is read as p x N.  With p <= 0 or p >= M,
// y is a copy of x.
#include <climits>
#include <cstring>

#include "gateway.h"

namespace {

void lagrecursion(const double *x, const double *c, int p, int N, int M, double *y)
{
    if (M > 0 && N > 0)
        std::memcpy(y, x, sizeof(double) * static_cast<size_t>(M) * static_cast<size_t>(N));
    if (p <= 0 || p >= M)
        return;
    for (int j = 0; j < N; ++j) {
        double *col = y + j * M;
        const double *cj = c + j * p;
        for (int t = p; t < M; ++t) {
            double s = col[t];
            for (int k = 0; k < p; ++k)
                s += cj[k] * col[t - 1 - k];
            col[t] = s;
        }
    }
}

}  // namespace

VOLK_EXPORT void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[])
{
    gw::inputs(nrhs, 4, "Four inputs required.");
    gw::outputs(nlhs == 1, "One output required.");
    const int p = gw::scalar(prhs[2], "Order p");
    const gw::In x = gw::array(prhs[0], "Series matrix");
    const gw::In c = gw::array(prhs[1], "Coefficient matrix");
    const int M = gw::rows(prhs[0], "Series matrix");
    const int N = gw::cols(prhs[0], "Series matrix");

    if (x.n > INT_MAX)
        gw::fail("Series matrix must have fewer than 2^31 elements.");
    if (p > 0 && p < M)
        gw::at_least(c, std::int64_t{p} * N, "Coefficient matrix");

    double *y = gw::create(&plhs[0], M, N);
    lagrecursion(x.pr, c.pr, p, N, M, y);
}
