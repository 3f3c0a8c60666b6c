// libmex of the stand-in host: the error routine.  It never returns: it
// throws, and the host's call wrapper catches, as a host hands control back
// to its interpreter.
#include "error.h"
#include "mexapi.h"

namespace mexhost {
Error::~Error() = default;
}

extern "C" void mexErrMsgTxt(const char *msg) { throw mexhost::Error(msg ? msg : ""); }
