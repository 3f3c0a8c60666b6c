// The steps every gateway shares: count tests, scalar reading, input access,
// output creation and the checks that keep a call inside its arrays.  Every
// refusal ends the call through mexErrMsgTxt before any output exists.
#ifndef VOLK_GATEWAY_H
#define VOLK_GATEWAY_H

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "kernel.h"
#include "mexapi.h"

namespace gw {

// Raise a formatted error through the host; never returns.
[[noreturn]] void fail(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

// The count tests, with the module's own messages.
void inputs(int nrhs, int required, const char *msg);
void outputs(bool accepted, const char *msg);

// A scalar input, truncated toward zero to a 32-bit signed integer.  Refuses
// an empty input and a value that is not finite or lies outside that range.
int scalar(const mxArray *a, const char *name);

// An array input: its data and its element count.  Refuses any input that
// is not a real, full double array.  The data of an empty array may be
// null and must not be read.
struct In {
    const double *pr;
    std::int64_t n;
};
In array(const mxArray *a, const char *name);

// The row or column count of an input as the host's 32-bit size.
int rows(const mxArray *a, const char *name);
int cols(const mxArray *a, const char *name);

// Create a zero-filled real output, store it in its slot, return its data.
double *create(mxArray **slot, int rows, int cols);

// Scratch storage of n zeros for the call, released with `v`.
double *scratch(std::vector<double> &v, std::int64_t n);

// Limit checks, each naming the argument it refuses.
void at_least(const In &a, std::int64_t need, const char *name);
void nonnegative(int v, const char *name);

// An output with the shape of input `like`, created into its slot.
double *create_like(mxArray **slot, const mxArray *like, const char *name);

// The filtered range m .. T-1 within n entries: 0 <= m <= n and T <= n.
// `count` names n, as in "the number of elements of the residual series".
void range(int m, int T, std::int64_t n, const char *count);

// A lag order (negative counts as 0) that reaches no further back than m.
void lag(int order, int m, const char *name);

using kern::order;

// A lag order and the argument name that refusals use.
struct Lag {
    int order;
    const char *name;
};

// The limits of a variance filter over n entries: the filtered range, each
// lag within m, and when a step runs a parameter vector holding the
// constant and one coefficient per lag; when a presample entry is written,
// a back-cast value.
void filter_limits(int m, int T, std::int64_t n, const char *count,
                   std::initializer_list<Lag> lags, const In &theta, const In &backcast);

// The five scalar inputs of a filter with three lag orders, read in this
// order from prhs[first] .. prhs[first + 4].
struct ThreeLags {
    int p, o, q, m, T;
};
ThreeLags three_lags(const mxArray *const prhs[], int first);

// filter_limits for those orders.
void filter_limits(const ThreeLags &s, std::int64_t n, const char *count, const In &theta,
                   const In &backcast);

}  // namespace gw

#endif
