// libmx of the stand-in host: array access and creation.
#include <cstdint>
#include <cstdlib>
#include <new>

#include "array.h"
#include "mexapi.h"
#include "hostapi.h"

extern "C" {

double *mxGetPr(const mxArray *a) { return a->pr; }

size_t mxGetM(const mxArray *a) { return a->rows; }

size_t mxGetN(const mxArray *a) { return a->cols; }

double mxGetScalar(const mxArray *a) { return a->pr ? a->pr[0] : 0.0; }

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
        std::free(a->pr);
        delete a;
    }
}

}  // extern "C"

namespace mexhost {

mxArray *alloc_array(size_t rows, size_t cols)
{
    const size_t n = rows * cols;
    if (cols != 0 && n / cols != rows)
        mexErrMsgTxt("Out of memory.");
    double *pr = nullptr;
    if (n != 0) {
        pr = static_cast<double *>(std::calloc(n, sizeof(double)));
        if (!pr)
            mexErrMsgTxt("Out of memory.");
    }
    mxArray *a = new (std::nothrow) mxArray{rows, cols, pr};
    if (!a) {
        std::free(pr);
        mexErrMsgTxt("Out of memory.");
    }
    return a;
}

}  // namespace mexhost
