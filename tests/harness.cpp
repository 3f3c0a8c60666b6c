#include "harness.h"

#include <cstdio>
#include <cstring>

namespace th {

Result call(const std::string &name, int nlhs, const std::vector<const mxArray *> &in)
{
    return module(VOLK_MODULE_DIR, name).call(nlhs, in);
}

Result call(const std::string &name, int nlhs, const Args &in) { return call(name, nlhs, in.ptrs()); }

Vec values(const Result &r, size_t k)
{
    EXPECT_TRUE(r.ok()) << r.error;
    if (!r.ok() || k >= r.out.size() || !r.out[k]) {
        ADD_FAILURE() << "no output " << k;
        return {};
    }
    return mexhost::values(r.out[k].get());
}

size_t rows(const Result &r, size_t k) { return r.ok() && r.out[k] ? mxGetM(r.out[k].get()) : 0; }

size_t cols(const Result &r, size_t k) { return r.ok() && r.out[k] ? mxGetN(r.out[k].get()) : 0; }

static std::string show(double x)
{
    char b[64];
    std::snprintf(b, sizeof b, "%.17g (%a)", x, x);
    return b;
}

::testing::AssertionResult same_bits(const Vec &got, const Vec &want)
{
    if (got.size() != want.size())
        return ::testing::AssertionFailure()
               << "size " << got.size() << ", expected " << want.size();
    for (size_t i = 0; i < got.size(); ++i)
        if (std::memcmp(&got[i], &want[i], sizeof(double)) != 0)
            return ::testing::AssertionFailure()
                   << "element " << i << " is " << show(got[i]) << ", expected " << show(want[i]);
    return ::testing::AssertionSuccess();
}

void expect_error(const Result &r, const std::string &msg)
{
    EXPECT_EQ(r.error, msg);
    for (const Array &o : r.out)
        EXPECT_EQ(o, nullptr);
}

}  // namespace th
