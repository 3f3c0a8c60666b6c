// crossvarfilter: the variance recursion of K series at once.
//
//   H = crossvarfilter(x, omega, A, B, m, K, ~, P, ~, backcast)
//
// H[t,k] = omega[k] + sum_{L,l} A_L(k,l) x[t-L,l] + sum_{L,l} B_L(k,l) H[t-L,l]
// for t = m .. M-1 and k = 0 .. K-1, with A_L(k,l) at element
// (L-1) K^2 + k K + l of A (likewise B); rows 0 .. m-1 of column k hold
// backcast(k+1).  Columns K .. N-1 stay 0.
#include <climits>
#include <cstddef>

#include "gateway.h"
#include "kernel.h"

namespace {

// The rows t = m .. M-1; S > 0: K = S series.
template <int S>
void steps(const double *x, const double *omega, const double *A, const double *B, int m, int M,
           int K, int P, double *H)
{
    if (S > 0)
        K = S;
    // Each H[t, k] sums omega[k], its data terms and its variance terms in
    // lag order; the series of one step do not depend on each other.
    const std::ptrdiff_t stride = M, K2 = std::ptrdiff_t{K} * K;
    for (int t = m; t < M; ++t) {
        double *out = H + t;
        for (int k = 0; k < K; ++k, out += stride) {
            double s = omega[k];
            for (int L = 1; L <= P; ++L) {
                const double *a = A + (L - 1) * K2 + k * K;
                const double *src = x + (t - L);
#pragma GCC unroll 4
                for (int l = 0; l < K; ++l, src += stride)
                    s += a[l] * *src;
            }
            for (int L = 1; L <= P; ++L) {
                const double *b = B + (L - 1) * K2 + k * K;
                const double *src = H + (t - L);
#pragma GCC unroll 4
                for (int l = 0; l < K; ++l, src += stride)
                    s += b[l] * *src;
            }
            *out = s;
        }
    }
}

void crossvarfilter(const double *x, const double *omega, const double *A, const double *B,
                    int m, int M, int K, int P, const double *backcast, double *H)
{
    K = kern::order(K);
    P = kern::order(P);
    for (int k = 0; k < K; ++k)
        for (int t = 0; t < m; ++t)
            H[t + k * M] = backcast[k];
    if (K == 0)  // no series: nothing to filter, and the arrays may be empty
        return;
    // Two and three series, the common cases, with the sums over the series unrolled.
    kern::with_order<2, 3>(K, [&](auto S) { steps<S>(x, omega, A, B, m, M, K, P, H); });
}

}  // namespace

VOLK_EXPORT void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[])
{
    gw::inputs(nrhs, 10, "Ten inputs required.");
    gw::outputs(nlhs == 1, "One output required.");
    const int m = gw::scalar(prhs[4], "First filtered index m");
    const int K = gw::scalar(prhs[5], "Number of series K");
    const int P = gw::scalar(prhs[7], "Lag order P");
    const gw::In x = gw::array(prhs[0], "Data matrix");
    const gw::In omega = gw::array(prhs[1], "Constants omega");
    const gw::In A = gw::array(prhs[2], "Data-term coefficients");
    const gw::In B = gw::array(prhs[3], "Variance-term coefficients");
    const gw::In b = gw::array(prhs[9], "Back-cast values");
    const int M = gw::rows(prhs[0], "Data matrix");
    const int N = gw::cols(prhs[0], "Data matrix");

    if (x.n > INT_MAX)
        gw::fail("Data matrix must have fewer than 2^31 elements.");
    gw::range(m, M, M, "the number of rows of the data matrix");
    gw::lag(P, m, "Lag order P");
    const int k = gw::order(K);
    if (k > N)
        gw::fail("Number of series K must not exceed the number of columns of the data matrix.");
    if (m < M && k > 0) {
        const std::int64_t coefs = std::int64_t{gw::order(P)} * k * k;
        if (coefs > INT_MAX)
            gw::fail("Lag order P and number of series K give more than 2^31 - 1 coefficients.");
        gw::at_least(omega, k, "Constants omega");
        gw::at_least(A, coefs, "Data-term coefficients");
        gw::at_least(B, coefs, "Variance-term coefficients");
    }
    if (m > 0)
        gw::at_least(b, k, "Back-cast values");

    double *H = gw::create(&plhs[0], M, N);
    crossvarfilter(x.pr, omega.pr, A.pr, B.pr, m, M, K, P, b.pr, H);
}
