/*
 * Runs modules for the tests and reports differences through GoogleTest. The call() overloads meet
 * in load(), and the expect_ functions build on call(), with() and same_bits(). Most helpers
 * record a failure and carry on, so one run can show several bad cases; the random comparison
 * stops at its first.
 */
#include "harness.h"

#include <cstdio>
#include <cstring>

namespace th {

const mexhost::Module &load(const std::string &name) { return module(VOLK_MODULE_DIR, name); }

Result call(const std::string &name, int nlhs, const std::vector<const mxArray *> &in)
{
    return load(name).call(nlhs, in);
}

Result call(const std::string &name, int nlhs, const Args &in) { return call(name, nlhs, in.ptrs()); }

// A refused call or an empty slot is recorded as a failure and gives an empty series, so the
// calling test goes on without reading a null array.
Vec values(const Result &r, size_t k)
{
    EXPECT_TRUE(r.ok()) << r.error;
    if (!r.ok() || k >= r.out.size() || !r.out[k]) {
        ADD_FAILURE() << "no output " << k;
        return {};
    }
    return mexhost::values(r.out[k].get());
}

// Gives 0 for a refused call or an empty slot; k must be below the number of slots.
size_t rows(const Result &r, size_t k) { return r.ok() && r.out[k] ? mxGetM(r.out[k].get()) : 0; }

size_t cols(const Result &r, size_t k) { return r.ok() && r.out[k] ? mxGetN(r.out[k].get()) : 0; }

static std::string show(double x)
{
    char b[64];
    // 17 significant digits tell any two doubles apart, and the hexadecimal form shows the exact
    // value.
    std::snprintf(b, sizeof b, "%.17g (%a)", x, x);
    return b;
}

::testing::AssertionResult same_bits(const Vec &got, const Vec &want)
{
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << "size " << got.size() << ", expected " << want.size();
    // Comparing bytes rather than values makes 0.0 and -0.0 differ. The size check above keeps
    // want[i] in range.
    for (size_t i = 0; i < got.size(); ++i)
        if (std::memcmp(&got[i], &want[i], sizeof(double)) != 0 && !(std::isnan(got[i]) && std::isnan(want[i])))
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

// The new input has one column whatever the shape of the old one; the original call is untouched,
// so one valid call can serve many cases.
Args with(const Args &a, size_t i, const Vec &v)
{
    Args r = a.copy();
    r[i] = column(v);
    return r;
}

void expect_count_errors(const char *module, const Args &valid, std::initializer_list<CountCase> cases)
{
    for (const CountCase &c : cases) {
        // Names the case in the report, since all of them fail at the same line of expect_error.
        SCOPED_TRACE(testing::Message() << module << " nrhs " << c.nrhs << " nlhs " << c.nlhs);
        expect_error(call(module, c.nlhs, valid.first(c.nrhs)), c.msg);
    }
}

void expect_refusals(const char *module, int nlhs, const Args &valid, std::initializer_list<Refusal> cases)
{
    for (const Refusal &c : cases) {
        SCOPED_TRACE(testing::Message() << module << " input " << c.arg);
        expect_error(call(module, nlhs, with(valid, c.arg, c.value)), c.msg);
    }
}

void expect_inputs_unchanged(const char *module, int nlhs, const Args &a)
{
    // Must be copied before the call, to have something to compare with afterwards.
    Args before = a.copy();
    Result r = call(module, nlhs, a);
    EXPECT_TRUE(r.ok()) << r.error;
    for (size_t i = 0; i < a.a.size(); ++i)
        EXPECT_TRUE(same_bits(mexhost::values(a.a[i].get()), mexhost::values(before.a[i].get())))
            << module << " input " << i;
}

Vec in(const Args &a, size_t i) { return mexhost::values(a.a[i].get()); }

// 2.9 gives 2 and -1.5 gives -1; the value must fit an int, as the cast does not check.
int num(const Args &a, size_t i) { return static_cast<int>(mxGetScalar(a.a[i].get())); }

void expect_random_calls_match(const char *module, Reference reference, int calls)
{
    const Generator &gen = generator(module);
    // The fixed seed makes a failing call number repeatable.
    Rng g(1234);
    for (int k = 0; k < calls; ++k) {
        RandomCall c = gen.make(g);
        Result r = call(module, c.nlhs, c.in);
        ASSERT_TRUE(r.ok()) << module << " call " << k << ": " << r.error;
        const std::vector<Vec> want = reference(c.in);
        // Outputs are matched by position up to the shorter list, and empty slots are skipped, so
        // the reference may return more than the call asked for.
        for (size_t o = 0; o < r.out.size() && o < want.size(); ++o)
            if (r.out[o]) {
                ASSERT_TRUE(same_bits(mexhost::values(r.out[o].get()), want[o]))
                    << module << " call " << k << " output " << o;
            }
    }
}

}  // namespace th
