// threshvarfilter: the threshold (asymmetric) variance model on two
// prepared series.
//
//   h = threshvarfilter(x, y, theta, backcast, p, o, q, m, T)
//
// h[t] = theta[0] + sum_i theta[1+i] x[t-1-i] + sum_i theta[1+p+i] y[t-1-i]
//        + sum_j theta[1+p+o+j] h[t-1-j]          for t = m .. T-1,
// h[0 .. m-1] = backcast(1); later entries stay 0.  Neither series is
// squared or transformed.
#include "gateway.h"
#include "kernel.h"

namespace {

// The recursion over t = m .. T-1; K > 0: p = o = q = K.
template <int K>
void recursion(const double *x, const double *y, const double *theta, int p, int o, int q, int m,
               int T, double *h)
{
    if (K > 0)
        p = o = q = K;
    const double *a = theta + 1;
    const double *g = a + p;
    const double *beta = g + o;
    double last = m > 0 ? h[m - 1] : 0.0;
    for (int t = m; t < T; ++t) {
        double s = theta[0];
        for (int i = 0; i < p; ++i)
            s += a[i] * x[t - 1 - i];
        for (int i = 0; i < o; ++i)
            s += g[i] * y[t - 1 - i];
        last = kern::add_lags(s, beta, q, last, h, t);
        h[t] = last;
    }
}

void threshvarfilter(const double *x, const double *y, const double *theta, int p, int o, int q,
                     int m, int T, const double *backcast, double *h)
{
    p = kern::order(p);
    o = kern::order(o);
    q = kern::order(q);
    for (int t = 0; t < m; ++t)
        h[t] = backcast[0];
    if (T <= m)  // nothing filtered: the parameters may be empty
        return;
    kern::with_order<1, 2>(kern::common_order({p, o, q}),
                     [&](auto K) { recursion<K>(x, y, theta, p, o, q, m, T, h); });
}

}  // namespace

VOLK_EXPORT void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[])
{
    gw::inputs(nrhs, 9, "Nine inputs required.");
    gw::outputs(nlhs == 1, "One output required.");
    const gw::ThreeLags s = gw::three_lags(prhs, 4);
    const gw::In x = gw::array(prhs[0], "First series");
    const gw::In y = gw::array(prhs[1], "Second series");
    const gw::In theta = gw::array(prhs[2], "Parameter vector");
    const gw::In b = gw::array(prhs[3], "Back-cast value");

    gw::filter_limits(s, x.n, "the number of elements of the first series", theta, b);
    if (s.T > s.m && s.o > 0)
        gw::at_least(y, s.T - 1, "Second series");

    double *h = gw::create_like(&plhs[0], prhs[0], "First series");
    threshvarfilter(x.pr, y.pr, theta.pr, s.p, s.o, s.q, s.m, s.T, b.pr, h);
}
