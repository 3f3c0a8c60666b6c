// The host's extension-module interface, as far as these modules use it.
//
// Declared here from the host's documented calling conventions: arrays are
// opaque handles, sizes cross the interface in the host's 32-bit-size
// signatures.  The stand-in host in host/ implements exactly these
// operations; a real host's libmx and libmex take its place at load time.
#ifndef VOLK_MEXAPI_H
#define VOLK_MEXAPI_H

#include <cstddef>

extern "C" {

typedef struct mxArray_tag mxArray;

// libmx
double *mxGetPr(const mxArray *a);
size_t mxGetM(const mxArray *a);
size_t mxGetN(const mxArray *a);
double mxGetScalar(const mxArray *a);
mxArray *mxCreateDoubleMatrix_700(int rows, int cols, int complexity);

// libmex: raises the error in the caller; never returns.
[[noreturn]] void mexErrMsgTxt(const char *msg);

}  // extern "C"

// The one symbol a module exports.
#ifdef _WIN32
#define VOLK_EXPORT extern "C" __declspec(dllexport)
#else
#define VOLK_EXPORT extern "C" __attribute__((visibility("default")))
#endif

#endif
