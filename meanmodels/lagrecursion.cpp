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

// The recursion of every column over t = p .. M-1, starting from x(t, j);
// K > 0: p = K.  The columns are independent: four at a time, so that
// their chains overlap, each summing its terms in the fixed order.
template <int K>
void columns(const double *x, const double *c, int p, int N, int M, double *y)
{
    if (K > 0)
        p = K;
    int j = 0;
    for (; j + 4 <= N; j += 4) {
        const double *x0 = x + j * M, *x1 = x0 + M, *x2 = x1 + M, *x3 = x2 + M;
        double *y0 = y + j * M, *y1 = y0 + M, *y2 = y1 + M, *y3 = y2 + M;
        const double *c0 = c + j * p, *c1 = c0 + p, *c2 = c1 + p, *c3 = c2 + p;
        double l0 = y0[p - 1], l1 = y1[p - 1], l2 = y2[p - 1], l3 = y3[p - 1];
        for (int t = p; t < M; ++t) {
            l0 = kern::add_lags(x0[t], c0, p, l0, y0, t);
            l1 = kern::add_lags(x1[t], c1, p, l1, y1, t);
            l2 = kern::add_lags(x2[t], c2, p, l2, y2, t);
            l3 = kern::add_lags(x3[t], c3, p, l3, y3, t);
            y0[t] = l0;
            y1[t] = l1;
            y2[t] = l2;
            y3[t] = l3;
        }
    }
    for (; j < N; ++j) {
        const double *xj = x + j * M;
        double *col = y + j * M;
        const double *cj = c + j * p;
        double last = col[p - 1];
        for (int t = p; t < M; ++t) {
            last = kern::add_lags(xj[t], cj, p, last, col, t);
            col[t] = last;
        }
    }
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
    kern::with_order<1, 2>(kern::common_order({p}), [&](auto K) { columns<K>(x, c, p, N, M, y); });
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
