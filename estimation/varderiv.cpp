// varderiv: derivatives of the linear GARCH(p, q) variance series with
// respect to omega, each alpha and each beta.
//
//   [dOmega, dAlpha, dBeta] = varderiv(beta, p, q, e, h, m, T, backcast)
//
// dOmega[t]   = 1         + sum_j beta[j] dOmega[t-j]
// dAlpha[t,k] = e[t-k]^2  + sum_j beta[j] dAlpha[t-j,k]
// dBeta[t,k]  = h[t-k]    + sum_j beta[j] dBeta[t-j,k]      for t = m .. T-1;
// presample rows hold 1 and backcast(1)^2.  Outputs are M x 1, M x p and
// M x q, with M the row count of e.
#include <climits>

#include "gateway.h"
#include "kernel.h"

namespace {

// The rows t = m .. T-1.  Each column depends only on its own earlier
// rows: one column after another, the latest row kept in a register.
// K > 0: q = K.
template <int K>
void steps(const double *beta, int p, int q, const double *e, const double *h, int m, int T, int M, double *dOmega,
           double *dAlpha, double *dBeta)
{
    if (K > 0)
        q = K;
    double last = m > 0 ? dOmega[m - 1] : 0.0;
    for (int t = m; t < T; ++t) {
        last = kern::add_lags(1.0, beta, q, last, dOmega, t);
        dOmega[t] = last;
    }
    for (int k = 1; k <= p; ++k) {
        double *col = dAlpha + (k - 1) * M;
        last = m > 0 ? col[m - 1] : 0.0;
        for (int t = m; t < T; ++t) {
            last = kern::add_lags(kern::sq(e[t - k]), beta, q, last, col, t);
            col[t] = last;
        }
    }
    for (int k = 1; k <= q; ++k) {
        double *col = dBeta + (k - 1) * M;
        last = m > 0 ? col[m - 1] : 0.0;
        for (int t = m; t < T; ++t) {
            last = kern::add_lags(h[t - k], beta, q, last, col, t);
            col[t] = last;
        }
    }
}

void varderiv(const double *beta, int p, int q, const double *e, const double *h, int m, int T, const double *backcast,
              int M, double *dOmega, double *dAlpha, double *dBeta)
{
    if (m > 0 && (p > 0 || q > 0)) {
        const double b2 = kern::sq(backcast[0]);
        for (int t = 0; t < m; ++t) {
            for (int k = 0; k < p; ++k)
                dAlpha[t + k * M] = b2;
            for (int k = 0; k < q; ++k)
                dBeta[t + k * M] = b2;
        }
    }
    for (int t = 0; t < m; ++t)
        dOmega[t] = 1.0;
    kern::with_order<1, 2>(kern::common_order({q}),
                           [&](auto K) { steps<K>(beta, p, q, e, h, m, T, M, dOmega, dAlpha, dBeta); });
}

}  // namespace

VOLK_EXPORT void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[])
{
    gw::inputs(nrhs, 8, "Eight inputs required.");
    gw::outputs(nlhs == 3, "Three outputs required.");
    const int p = gw::scalar(prhs[1], "Lag order p");
    const int q = gw::scalar(prhs[2], "Lag order q");
    const int m = gw::scalar(prhs[5], "First filtered index m");
    const int T = gw::scalar(prhs[6], "End of range T");
    const gw::In beta = gw::array(prhs[0], "Lagged-variance coefficients beta");
    const gw::In e = gw::array(prhs[3], "Residual series");
    const gw::In h = gw::array(prhs[4], "Variance series");
    const gw::In b = gw::array(prhs[7], "Back-cast value");
    const int M = gw::rows(prhs[3], "Residual series");

    // The orders are column counts of the outputs.
    gw::nonnegative(p, "Lag order p");
    gw::nonnegative(q, "Lag order q");
    gw::range(m, T, M, "the number of rows of the residual series");
    gw::lag(p, m, "Lag order p");
    gw::lag(q, m, "Lag order q");
    if (std::int64_t{M} * p > INT_MAX || std::int64_t{M} * q > INT_MAX)
        gw::fail("Outputs of %d rows and %d columns exceed the 32-bit element count.", M, p > q ? p : q);
    if (T > m) {
        gw::at_least(beta, q, "Lagged-variance coefficients beta");
        if (p > 0)
            gw::at_least(e, T - 1, "Residual series");
        if (q > 0)
            gw::at_least(h, T - 1, "Variance series");
    }
    if (m > 0 && (p > 0 || q > 0))
        gw::at_least(b, 1, "Back-cast value");

    double *dOmega = gw::create(&plhs[0], M, 1);
    double *dAlpha = gw::create(&plhs[1], M, p);
    double *dBeta = gw::create(&plhs[2], M, q);
    varderiv(beta.pr, p, q, e.pr, h.pr, m, T, b.pr, M, dOmega, dAlpha, dBeta);
}
