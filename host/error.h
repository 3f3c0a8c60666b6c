// What the stand-in host's mexErrMsgTxt throws; the host-side call wrapper
// catches it and turns it into the error text, as a host hands control
// back to its interpreter.
#ifndef VOLK_HOST_ERROR_H
#define VOLK_HOST_ERROR_H

#include <stdexcept>

namespace mexhost {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    ~Error() override;
};

}  // namespace mexhost

#endif
