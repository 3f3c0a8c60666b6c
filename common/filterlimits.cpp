/*
 * Checks a filter's limits in turn: the range, each lag against m, then the input lengths that the
 * lags and range call for. The ThreeLags overload only names its three orders and passes them to
 * the general one.
 */
#include "filterlimits.h"

namespace gw {

void range(int m, int T, std::int64_t n, const char *count)
{
    nonnegative(m, "First filtered index m");
    if (m > n)
        fail("First filtered index m must not exceed %s.", count);
    // T is held only from above: T <= m passes as an empty range.
    if (T > n)
        fail("End of range T must not exceed %s.", count);
}

void lag(int order, int m, const char *name)
{
    if (order > m)
        fail("%s must not exceed the first filtered index m.", name);
}

void filter_limits(int m, int T, std::int64_t n, const char *count, std::initializer_list<Lag> lags, const In &theta,
                   const In &backcast)
{
    range(m, T, n, count);
    // Starts at 1 for the constant; orders 1, 0 and 2 give 4. 64 bits hold the sum of large int
    // orders.
    std::int64_t params = 1;
    for (const Lag &l : lags) {
        lag(l.order, m, l.name);
        params += kern::order(l.order);
    }
    // With T <= m no step reads theta, so its length goes unchecked.
    if (T > m)
        at_least(theta, params, "Parameter vector");
    if (m > 0)
        at_least(backcast, 1, "Back-cast value");
}

ThreeLags three_lags(const mxArray *const prhs[], int first)
{
    ThreeLags s;
    s.p = scalar(prhs[first], "Lag order p");
    s.o = scalar(prhs[first + 1], "Lag order o");
    s.q = scalar(prhs[first + 2], "Lag order q");
    s.m = scalar(prhs[first + 3], "First filtered index m");
    s.T = scalar(prhs[first + 4], "End of range T");
    return s;
}

void filter_limits(const ThreeLags &s, std::int64_t n, const char *count, const In &theta, const In &backcast)
{
    filter_limits(s.m, s.T, n, count, {{s.p, "Lag order p"}, {s.o, "Lag order o"}, {s.q, "Lag order q"}}, theta,
                  backcast);
}

}  // namespace gw
