// The per-call floor: a module that does only what every call must do,
// take its inputs and create its output with the first input's shape.
#include "mexapi.h"

VOLK_EXPORT void mexFunction(int, mxArray *plhs[], int nrhs, const mxArray *prhs[])
{
    if (nrhs < 1)
        mexErrMsgTxt("One input required.");
    plhs[0] = volk_create_real(static_cast<int>(mxGetM(prhs[0])), static_cast<int>(mxGetN(prhs[0])));
}
