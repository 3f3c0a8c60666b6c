// Host-side API of the stand-in host, for tests and tools: make arrays, load
// a module file, call its entry, collect the outputs or the error text.
#ifndef VOLK_HOSTAPI_H
#define VOLK_HOSTAPI_H

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "array.h"
#include "mexapi.h"

namespace mexhost {

struct ArrayDeleter {
    void operator()(mxArray *a) const { mxDestroyArray(a); }
};
using Array = std::unique_ptr<mxArray, ArrayDeleter>;

// An array of the given shape holding `values` column-major (missing values
// are 0, extra values are an error).
Array make(size_t rows, size_t cols, const std::vector<double> &values = {});
// A column holding `values`.
Array column(const std::vector<double> &values);
Array scalar(double v);
// An array of another kind holding `values` converted to its elements.
Array make_kind(Kind kind, size_t rows, size_t cols, const std::vector<double> &values = {}, bool complex = false,
                bool sparse = false);
std::vector<double> values(const mxArray *a);

struct Result {
    std::vector<Array> out;  // one per slot the host provided; null where unset
    std::string error;       // empty when the call succeeded
    bool ok() const { return error.empty(); }
};

class Module {
public:
    explicit Module(const std::string &path);
    ~Module();
    Module(const Module &) = delete;
    Module &operator=(const Module &) = delete;

    Result call(int nlhs, const std::vector<const mxArray *> &prhs) const;

private:
    using Entry = void (*)(int, mxArray **, int, const mxArray **);
    void *handle_;
    Entry entry_;
};

// Raise or lower the host's interrupt flag (libut's), as a user's Ctrl-C
// does; a module call that checks it stops with an error.
void interrupt(bool pending);

// The module file's suffix on the platform this host was built for.
const char *module_suffix();

}  // namespace mexhost

#endif
