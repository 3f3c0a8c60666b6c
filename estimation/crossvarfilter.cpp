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

#include "crossvarfilter.h"
#include "gateway.h"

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
    kern::crossvarfilter(x.pr, omega.pr, A.pr, B.pr, m, M, K, P, b.pr, H);
}
