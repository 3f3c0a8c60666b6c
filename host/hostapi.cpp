/*
 * Loads a module's shared library, calls its mexFunction entry and converts between C++ vectors
 * and the host's arrays. The array makers return owning handles, while a call borrows its inputs
 * as raw pointers and hands back owned outputs or an error text. The entry is looked up once, when
 * a Module is constructed, and stays usable only while that Module keeps the library loaded.
 */
#include "hostapi.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "error.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace mexhost {

Array make(size_t rows, size_t cols, const std::vector<double> &vals)
{
    if (vals.size() > rows * cols)
        throw std::invalid_argument("more values than elements");
    Array a(alloc_array(rows, cols));
    if (!vals.empty())
        std::memcpy(a->data, vals.data(), vals.size() * sizeof(double));
    return a;
}

Array column(const std::vector<double> &vals) { return make(vals.size(), 1, vals); }

Array scalar(double v) { return make(1, 1, {v}); }

// A value converted to an integer element: out-of-range values become 0.
template <class I>
static I integer(double v)
{
    // NaN fails both comparisons, so it also becomes 0; casting a value the type cannot hold would
    // be undefined. For uint8_t, 3.7 truncates to 3 and 255.5 gives 0.
    return v >= static_cast<double>(std::numeric_limits<I>::min()) &&
                   v <= static_cast<double>(std::numeric_limits<I>::max())
               ? static_cast<I>(v)
               : I{};
}

Array make_kind(Kind kind, size_t rows, size_t cols, const std::vector<double> &vals, bool complex, bool sparse)
{
    if (vals.size() > rows * cols)
        throw std::invalid_argument("more values than elements");
    Array a(alloc_array(rows, cols, kind, complex, sparse));
    for (size_t i = 0; i < vals.size(); ++i) {
        switch (kind) {
            case Kind::Double:
                static_cast<double *>(a->data)[i] = vals[i];
                break;
            case Kind::Single:
                // A finite value beyond float's range, such as 1e39, becomes 0, while infinities
                // and NaN pass through the cast.
                static_cast<float *>(a->data)[i] =
                    std::fabs(vals[i]) <= std::numeric_limits<float>::max() || !std::isfinite(vals[i])
                        ? static_cast<float>(vals[i])
                        : 0.0f;
                break;
            case Kind::Int32:
                static_cast<std::int32_t *>(a->data)[i] = integer<std::int32_t>(vals[i]);
                break;
            case Kind::Uint8:
            // Logical elements keep the converted byte: 2 is stored as 2, not as 1.
            case Kind::Logical:
                static_cast<std::uint8_t *>(a->data)[i] = integer<std::uint8_t>(vals[i]);
                break;
            case Kind::Char:
                static_cast<char16_t *>(a->data)[i] = integer<char16_t>(vals[i]);
                break;
            // Cell elements stay the null pointers of the zero-filled allocation; the values are
            // ignored.
            case Kind::Cell:
                break;
        }
    }
    return a;
}

// Reads the data as doubles whatever the kind, so the array must be of Kind::Double; imaginary
// parts are left out.
std::vector<double> values(const mxArray *a)
{
    const size_t n = a->rows * a->cols;
    const double *pr = static_cast<const double *>(a->data);
    return n ? std::vector<double>(pr, pr + n) : std::vector<double>();
}

extern "C" bool utSetInterruptPending(bool value);

void interrupt(bool pending) { utSetInterruptPending(pending); }

const char *module_suffix()
{
#if defined(_WIN32) && defined(_WIN64)
    return ".mexw64";
#elif defined(_WIN32)
    return ".mexw32";
#elif defined(__x86_64__)
    return ".mexa64";
#else
    return ".mexglx";
#endif
}

Module::Module(const std::string &path)
{
#ifdef _WIN32
    handle_ = LoadLibraryA(path.c_str());
    if (!handle_)
        throw std::runtime_error("cannot load " + path);
#ifdef _WIN64
    const char *entry = "mexFunction";
#else
    const char *entry = "_mexFunction";
#endif
    entry_ = reinterpret_cast<Entry>(reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(handle_), entry)));
#else
    // RTLD_NOW makes an unresolved symbol fail here rather than during a call; RTLD_LOCAL keeps
    // one module's symbols from resolving another's.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        throw std::runtime_error(std::string("cannot load ") + path + ": " + dlerror());
    entry_ = reinterpret_cast<Entry>(dlsym(handle_, "mexFunction"));
#endif
    if (!entry_)
        throw std::runtime_error("no mexFunction in " + path);
}

Module::~Module()
{
#ifdef _WIN32
    FreeLibrary(static_cast<HMODULE>(handle_));
#else
    dlclose(handle_);
#endif
}

Result Module::call(int nlhs, const std::vector<const mxArray *> &prhs) const
{
    // A host always provides plhs[0], and a slot for every requested output.
    std::vector<mxArray *> slots(nlhs > 1 ? nlhs : 1, nullptr);
    Result r;
    // Only these two exception types become error text; others pass on to the caller.
    try {
        entry_(nlhs, slots.data(), static_cast<int>(prhs.size()), const_cast<const mxArray **>(prhs.data()));
    } catch (const Error &e) {
        r.error = e.what();
    } catch (const std::bad_alloc &) {
        r.error = "Out of memory.";
    }
    // After an error, outputs the module had already created are destroyed and their slots
    // returned as null; otherwise ownership moves into the Result.
    for (mxArray *a : slots)
        r.out.emplace_back(r.ok() ? a : (mxDestroyArray(a), nullptr));
    return r;
}

}  // namespace mexhost
