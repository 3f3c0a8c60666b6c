// Reading a call's arguments: the count tests, scalars and arrays, outputs
// and scratch storage, and the checks on an array's size.  Every refusal
// ends the call through mexErrMsgTxt before any output exists.
#ifndef VOLK_ARGS_H
#define VOLK_ARGS_H

#include <cstdint>
#include <vector>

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

// The machine's physical memory in bytes (at most what a 32-bit process
// addresses); 0 where it cannot be read.
double machine_memory();

// Refuses a call whose storage (bytes) would take more than half of the
// machine's memory, naming what needs it, the amount and the machine's.
void fits_in_memory(double bytes, const char *what);

// Ends the call with "Interrupted." where the host asks it to stop (a
// long call checks every so many steps).
void stop_if_interrupted();

}  // namespace gw

#endif
