// The stand-in host's arrays: their kinds, what a handle points to, and
// their creation and release.  Shared by libmx and the host-side API;
// modules see only the opaque handle.
#ifndef VOLK_HOST_ARRAY_H
#define VOLK_HOST_ARRAY_H

#include <cstddef>

#include "mexapi.h"

namespace mexhost {

// The kinds of array a host hands a module.
enum class Kind { Double, Single, Int32, Uint8, Logical, Char, Cell };

// A zero-filled array; raises through mexErrMsgTxt on failure.
mxArray *alloc_array(size_t rows, size_t cols, Kind kind = Kind::Double, bool complex = false, bool sparse = false);

}  // namespace mexhost

struct mxArray_tag {
    size_t rows;
    size_t cols;
    mexhost::Kind kind;
    bool complex;  // the imaginary parts follow the real ones
    bool sparse;
    void *data;  // null for an empty array, as a real host hands it
};

extern "C" void mxDestroyArray(mxArray *a);

#endif
