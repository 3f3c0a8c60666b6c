// linvarfilter: conditional variance of a linear GARCH(p, q) model.
//
//   h = linvarfilter(e, theta, backcast, p, q, m, T)
//
// h[t] = theta[0] + sum_i theta[1+i] e[t-1-i]^2 + sum_j theta[1+p+j] h[t-1-j]
// for t = m .. T-1; h[0 .. m-1] = backcast(1); later entries stay 0.
#include "gateway.h"
#include "kernel.h"

namespace {

// The recursion over t = m .. T-1; K > 0: p = q = K.
template <int K>
void recursion(const kern::Filter &f, const double *e, const double *theta, double *h)
{
    const int p = K > 0 ? K : f.p, q = K > 0 ? K : f.q;
    const kern::Blocks w(f, theta);
    double last = f.m > 0 ? h[f.m - 1] : 0.0;
    for (int t = f.m; t < f.T; ++t) {
        double s = w.omega;
        for (int i = 0; i < p; ++i)
            s += w.a[i] * kern::sq(e[t - 1 - i]);
        last = kern::add_lags(s, w.b, q, last, h, t);
        h[t] = last;
    }
}

void linvarfilter(const kern::Filter &f, const double *e, const double *theta, const double *backcast,
                  double *h)
{
    if (f.open(h, backcast))
        kern::with_order<1, 2>(kern::common_order({f.p, f.q}), [&](auto K) { recursion<K>(f, e, theta, h); });
}

}  // namespace

VOLK_EXPORT void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[])
{
    gw::inputs(nrhs, 7, "Seven inputs required.");
    gw::outputs(nlhs == 1, "One output required.");
    const int p = gw::scalar(prhs[3], "Lag order p");
    const int q = gw::scalar(prhs[4], "Lag order q");
    const int m = gw::scalar(prhs[5], "First filtered index m");
    const int T = gw::scalar(prhs[6], "End of range T");
    const gw::In e = gw::array(prhs[0], "Residual series");
    const gw::In theta = gw::array(prhs[1], "Parameter vector");
    const gw::In b = gw::array(prhs[2], "Back-cast value");

    gw::filter_limits(m, T, e.n, "the number of elements of the residual series",
                      {{p, "Lag order p"}, {q, "Lag order q"}}, theta, b);

    double *h = gw::create_like(&plhs[0], prhs[0], "Residual series");
    linvarfilter(kern::Filter(p, 0, q, m, T), e.pr, theta.pr, b.pr, h);
}
