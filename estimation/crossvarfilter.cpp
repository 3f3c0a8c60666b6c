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

// Coefficient (k, l) of lag L in A or B: element (L-1) K^2 + k K + l.
inline const double *coefs(const double *C, int L, int k, int K)
{
    return C + (L - 1) * (std::ptrdiff_t{K} * K) + std::ptrdiff_t{k} * K;
}

// The rows t = m .. M-1, each H[t, k] the sum of omega[k], the data terms
// and then the variance terms, each in lag order; the lagged rows are read
// back from H.  S > 0: K = S series.
template <int S>
void rows(const double *x, const double *omega, const double *A, const double *B, int m, int M, int K,
          int P, double *H)
{
    if (S > 0)
        K = S;
    const std::ptrdiff_t stride = M;
    for (int t = m; t < M; ++t)
        for (int k = 0; k < K; ++k) {
            double s = omega[k];
            for (int L = 1; L <= P; ++L) {
                const double *a = coefs(A, L, k, K);
#pragma GCC unroll 4
                for (int l = 0; l < K; ++l)
                    s += a[l] * x[t - L + l * stride];
            }
            for (int L = 1; L <= P; ++L) {
                const double *b = coefs(B, L, k, K);
#pragma GCC unroll 4
                for (int l = 0; l < K; ++l)
                    s += b[l] * H[t - L + l * stride];
            }
            H[t + k * stride] = s;
        }
}

// The same sums for S series and Q lags known at compile time, with the
// latest Q rows kept in registers.  What links a step to the one before is
// then only its variance terms: omega and the data terms, the first part of
// each sum, do not depend on the previous step.  Every loop has a
// compile-time count and is unrolled whole, so the arrays are registers.
template <int S, int Q>
void rows_in_registers(const double *x, const double *omega, const double *A, const double *B, int m,
                       int M, double *H)
{
    const std::ptrdiff_t stride = M;
    double lag[Q][S];  // lag[L-1][l] = H[t-L, l]
#pragma GCC unroll 8
    for (int L = 1; L <= Q; ++L)
#pragma GCC unroll 8
        for (int l = 0; l < S; ++l)
            lag[L - 1][l] = H[m - L + l * stride];
    for (int t = m; t < M; ++t) {
        double next[S];
#pragma GCC unroll 8
        for (int k = 0; k < S; ++k) {
            double s = omega[k];
#pragma GCC unroll 8
            for (int L = 1; L <= Q; ++L) {
                const double *a = coefs(A, L, k, S);
#pragma GCC unroll 8
                for (int l = 0; l < S; ++l)
                    s += a[l] * x[t - L + l * stride];
            }
#pragma GCC unroll 8
            for (int L = 1; L <= Q; ++L) {
                const double *b = coefs(B, L, k, S);
#pragma GCC unroll 8
                for (int l = 0; l < S; ++l)
                    s += b[l] * lag[L - 1][l];
            }
            next[k] = H[t + k * stride] = s;
        }
#pragma GCC unroll 8
        for (int L = Q - 1; L > 0; --L)
#pragma GCC unroll 8
            for (int l = 0; l < S; ++l)
                lag[L][l] = lag[L - 1][l];
#pragma GCC unroll 8
        for (int l = 0; l < S; ++l)
            lag[0][l] = next[l];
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
    if (K == 0 || m >= M)  // nothing to filter, and the arrays may be empty
        return;
    // The common cases, two or three series with one or two lags, in
    // registers; two and three series with more lags with their sums over
    // the series unrolled.
    kern::with_order<2, 3>(K, [&](auto S) {
        kern::with_order<1, 2>(P, [&](auto Q) {
            if constexpr (S > 0 && Q > 0)
                rows_in_registers<S, Q>(x, omega, A, B, m, M, H);
            else
                rows<S>(x, omega, A, B, m, M, K, P, H);
        });
    });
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
