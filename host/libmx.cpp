// libmx of the stand-in host: array access and creation.
#include <cstdint>
#include <cstdlib>
#include <new>

#include "array.h"
#include "mexapi.h"

extern "C" {

// Like a real host, hands out the data whatever its kind.
double *mxGetPr(const mxArray *a) { return static_cast<double *>(a->data); }

size_t mxGetM(const mxArray *a) { return a->rows; }

size_t mxGetN(const mxArray *a) { return a->cols; }

double mxGetScalar(const mxArray *a)
{
    if (!a->data)
        return 0.0;
    switch (a->kind) {
        case mexhost::Kind::Double:
            return static_cast<const double *>(a->data)[0];
        case mexhost::Kind::Single:
            return static_cast<const float *>(a->data)[0];
        case mexhost::Kind::Int32:
            return static_cast<const std::int32_t *>(a->data)[0];
        case mexhost::Kind::Uint8:
        case mexhost::Kind::Logical:
            return static_cast<const std::uint8_t *>(a->data)[0];
        case mexhost::Kind::Char:
            return static_cast<const char16_t *>(a->data)[0];
        case mexhost::Kind::Cell:
            break;
    }
    return 0.0;
}

bool mxIsDouble(const mxArray *a) { return a->kind == mexhost::Kind::Double; }

bool mxIsComplex(const mxArray *a) { return a->complex; }

bool mxIsSparse(const mxArray *a) { return a->sparse; }

mxArray *mxCreateDoubleMatrix_700(int rows, int cols, int complexity)
{
    if (complexity != 0)
        mexErrMsgTxt("Complex arrays are not supported by this host.");
    if (rows < 0 || cols < 0)
        mexErrMsgTxt("Array dimensions must not be negative.");
    return mexhost::alloc_array(static_cast<size_t>(rows), static_cast<size_t>(cols));
}

void mxDestroyArray(mxArray *a)
{
    if (a) {
        std::free(a->data);
        delete a;
    }
}

}  // extern "C"

namespace mexhost {

size_t element_size(Kind kind)
{
    switch (kind) {
        case Kind::Double:
            return sizeof(double);
        case Kind::Single:
            return sizeof(float);
        case Kind::Int32:
            return sizeof(std::int32_t);
        case Kind::Uint8:
        case Kind::Logical:
            return 1;
        case Kind::Char:
            return sizeof(char16_t);
        case Kind::Cell:
            return sizeof(void *);
    }
    return sizeof(double);
}

// Like a host's maximum array size preference: 4 GiB of doubles, well
// inside what the machines this runs on can give.  The fuzzing build sets
// a smaller one, so that the largest call it can make (three outputs of
// the maximum size) stays inside the fuzzer's memory limit.
#ifndef VOLK_HOST_MAX_ELEMENTS
#define VOLK_HOST_MAX_ELEMENTS (size_t{1} << 29)
#endif
const size_t kMaxElements = VOLK_HOST_MAX_ELEMENTS;

mxArray *alloc_array(size_t rows, size_t cols, Kind kind, bool complex, bool sparse)
{
    const size_t n = rows * cols;
    if ((cols != 0 && n / cols != rows) || n > kMaxElements)
        mexErrMsgTxt("Requested array exceeds the maximum array size of this host.");
    void *data = nullptr;
    if (n != 0) {
        data = std::calloc(n, element_size(kind) * (complex ? 2 : 1));
        if (!data)
            mexErrMsgTxt("Out of memory.");
    }
    mxArray *a = new (std::nothrow) mxArray{rows, cols, kind, complex, sparse, data};
    if (!a) {
        std::free(data);
        mexErrMsgTxt("Out of memory.");
    }
    return a;
}

}  // namespace mexhost
