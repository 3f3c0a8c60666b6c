// The host's extension-module interface, as far as these modules use it.
//
// Declared here from the host's documented calling conventions: arrays are
// opaque handles, sizes cross the interface in the host's 32-bit-size
// signatures.  The stand-in host in host/ implements exactly these
// operations; a real host's libmx and libmex take its place at load time.
#ifndef VOLK_MEXAPI_H
#define VOLK_MEXAPI_H

#include <cstddef>
#include <cstdint>

extern "C" {

typedef struct mxArray_tag mxArray;

// libmx
double *mxGetPr(const mxArray *a);
size_t mxGetM(const mxArray *a);
size_t mxGetN(const mxArray *a);
double mxGetScalar(const mxArray *a);
bool mxIsDouble(const mxArray *a);
bool mxIsComplex(const mxArray *a);
bool mxIsSparse(const mxArray *a);
#ifdef VOLK_OCTAVE
// GNU Octave names the creation operation without the suffix and counts
// sizes in its 64-bit index type.
mxArray *mxCreateDoubleMatrix(std::int64_t rows, std::int64_t cols, int complexity);
#else
mxArray *mxCreateDoubleMatrix_700(int rows, int cols, int complexity);
#endif

// libmex: raises the error in the caller; never returns.
[[noreturn]] void mexErrMsgTxt(const char *msg);

#ifdef VOLK_OCTAVE
// GNU Octave's signal handler raises this flag (an interrupt, a request to
// end) and the interpreter acts on it at its next check.
extern volatile int octave_signal_caught;
#else
// libut: whether the user has asked the running call to stop.
bool utIsInterruptPending(void);
#endif

}  // extern "C"

// Whether the host asks the running call to stop.  A module that sees it
// ends the call with an error; the host then handles its interrupt.
inline bool volk_interrupted()
{
#ifdef VOLK_OCTAVE
    return octave_signal_caught != 0;
#else
    return utIsInterruptPending();
#endif
}

// A real zero-filled rows x cols array, created by the host.
inline mxArray *volk_create_real(int rows, int cols)
{
#ifdef VOLK_OCTAVE
    return mxCreateDoubleMatrix(rows, cols, 0);
#else
    return mxCreateDoubleMatrix_700(rows, cols, 0);
#endif
}

// The one symbol a module exports.
#if defined(_WIN32) && !defined(_WIN64)
#define VOLK_EXPORT extern "C"  // exported as _mexFunction by the module definition file
#elif defined(_WIN32)
#define VOLK_EXPORT extern "C" __declspec(dllexport)
#else
#define VOLK_EXPORT extern "C" __attribute__((visibility("default")))
#endif

#endif
