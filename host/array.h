// The stand-in host's array: what a handle points to.  Shared by libmx and
// the host-side API; modules see only the opaque handle.
#ifndef VOLK_HOST_ARRAY_H
#define VOLK_HOST_ARRAY_H

#include <cstddef>

#include "hostapi.h"

struct mxArray_tag {
    size_t rows;
    size_t cols;
    mexhost::Kind kind;
    bool complex;  // the imaginary parts follow the real ones
    bool sparse;
    void *data;  // null for an empty array, as a real host hands it
};

#endif
