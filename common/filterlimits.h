// The limit rules of the filters: the filtered range, lag orders within the
// presample, and the parameter and back-cast inputs a call needs.
#ifndef VOLK_FILTERLIMITS_H
#define VOLK_FILTERLIMITS_H

#include <cstdint>
#include <initializer_list>

#include "args.h"
#include "kernel.h"

namespace gw {

using kern::order;

// The filtered range m .. T-1 within n entries: 0 <= m <= n and T <= n.
// `count` names n, as in "the number of elements of the residual series".
void range(int m, int T, std::int64_t n, const char *count);

// A lag order (negative counts as 0) that reaches no further back than m.
void lag(int order, int m, const char *name);

// A lag order and the argument name that refusals use.
struct Lag {
    int order;
    const char *name;
};

// The limits of a variance filter over n entries: the filtered range, each
// lag within m, and when a step runs a parameter vector holding the
// constant and one coefficient per lag; when a presample entry is written,
// a back-cast value.
void filter_limits(int m, int T, std::int64_t n, const char *count, std::initializer_list<Lag> lags, const In &theta,
                   const In &backcast);

// The five scalar inputs of a filter with three lag orders, read in this
// order from prhs[first] .. prhs[first + 4].
struct ThreeLags {
    int p, o, q, m, T;
};
ThreeLags three_lags(const mxArray *const prhs[], int first);

// filter_limits for those orders.
void filter_limits(const ThreeLags &s, std::int64_t n, const char *count, const In &theta, const In &backcast);

}  // namespace gw

#endif
