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
#include "kernel.h"

namespace {

// The recursion of W neighbouring columns over t = p .. M-1, starting
// from x(t, j); K > 0: p = K.  The columns are independent: run side by
// side, their chains overlap, each summing its terms in the fixed order.
template <int K, int W>
void columns(const double *x, const double *c, int p, int M, double *y)
{
    if (K > 0)
        p = K;
    double last[W];  // y(t-1, j) of each column, kept in registers
#pragma GCC unroll 4
    for (int w = 0; w < W; ++w)
        last[w] = y[w * M + p - 1];
    for (int t = p; t < M; ++t)
#pragma GCC unroll 4
        for (int w = 0; w < W; ++w) {
            last[w] = kern::add_lags(x[w * M + t], c + w * p, p, last[w], y + w * M, t);
            y[w * M + t] = last[w];
        }
}

// Every column: four at a time, then one at a time.
template <int K>
void all_columns(const double *x, const double *c, int p, int N, int M, double *y)
{
    int j = 0;
    for (; j + 4 <= N; j += 4)
        columns<K, 4>(x + j * M, c + j * p, p, M, y + j * M);
    for (; j < N; ++j)
        columns<K, 1>(x + j * M, c + j * p, p, M, y + j * M);
}

// y starts as a copy of x; rows from p on then add their lagged terms.
// Only the rows the recursion does not write are copied.
void lagrecursion(const double *x, const double *c, int p, int N, int M, double *y)
{
    if (p <= 0 || p >= M) {
        if (M > 0 && N > 0)
            std::memcpy(y, x, sizeof(double) * static_cast<size_t>(M) * static_cast<size_t>(N));
        return;
    }
    for (int j = 0; j < N; ++j)
        std::memcpy(y + j * M, x + j * M, sizeof(double) * static_cast<size_t>(p));
    kern::with_order<1, 2>(kern::common_order({p}), [&](auto K) { all_columns<K>(x, c, p, N, M, y); });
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
