/*
 * Turns a call's raw arguments into checked ints, pointers and counts, and creates its outputs and
 * scratch storage. A refusal ends in mexErrMsgTxt, which does not return, so the code after a
 * check can rely on what it tested.
 */
#include "args.h"

#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace gw {

void fail(const char *fmt, ...)
{
    // A longer message is cut to 255 characters and still terminated.
    char msg[256];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(msg, sizeof msg, fmt, ap);
    va_end(ap);
    mexErrMsgTxt(msg);
}

void inputs(int nrhs, int required, const char *msg)
{
    if (nrhs != required)
        mexErrMsgTxt(msg);
}

void outputs(bool accepted, const char *msg)
{
    if (!accepted)
        mexErrMsgTxt(msg);
}

int scalar(const mxArray *a, const char *name)
{
    // Must precede mxGetScalar, which reads the first element.
    if (mxGetM(a) == 0 || mxGetN(a) == 0)
        fail("%s must not be empty.", name);
    // NaN fails both comparisons below and is refused through the negation. 2147483647.9 passes
    // and becomes 2147483647, while 2147483648 is refused.
    const double v = mxGetScalar(a);
    // Truncation is defined only for values whose integer part fits.
    if (!(v > static_cast<double>(INT_MIN) - 1.0 && v < static_cast<double>(INT_MAX) + 1.0))
        fail("%s must be a finite number within the 32-bit integer range.", name);
    return static_cast<int>(v);
}

In array(const mxArray *a, const char *name)
{
    // Any other kind would hand the kernel memory that is not this many doubles.
    if (!mxIsDouble(a) || mxIsComplex(a) || mxIsSparse(a))
        fail("%s must be a real, full array of doubles.", name);
    return In{mxGetPr(a), static_cast<std::int64_t>(mxGetM(a) * mxGetN(a))};
}

static int dim(size_t d, const char *name)
{
    // Tested before the cast, which would otherwise change a larger size.
    if (d > static_cast<size_t>(INT_MAX))
        fail("%s has more rows or columns than a 32-bit size can count.", name);
    return static_cast<int>(d);
}

int rows(const mxArray *a, const char *name) { return dim(mxGetM(a), name); }

int cols(const mxArray *a, const char *name) { return dim(mxGetN(a), name); }

double *create(mxArray **slot, int rows, int cols)
{
    *slot = volk_create_real(rows, cols);
    return mxGetPr(*slot);
}

double *scratch(std::vector<double> &v, std::int64_t n)
{
    // Clears old contents too. The pointer holds until v is resized or destroyed.
    v.assign(static_cast<size_t>(n), 0.0);
    return v.data();
}

void at_least(const In &a, std::int64_t need, const char *name)
{
    if (a.n >= need)
        return;
    if (need == 1)
        fail("%s must have at least one element.", name);
    fail("%s must have at least %lld elements.", name, static_cast<long long>(need));
}

void nonnegative(int v, const char *name)
{
    if (v < 0)
        fail("%s must not be negative.", name);
}

double *create_like(mxArray **slot, const mxArray *like, const char *name)
{
    // Both sizes are checked before create runs, so a refusal leaves the slot untouched.
    return create(slot, rows(like, name), cols(like, name));
}

}  // namespace gw
