// Test harness: calls modules the way a host does, through the stand-in
// host's loader and each module's mexFunction.
#ifndef VOLK_TEST_HARNESS_H
#define VOLK_TEST_HARNESS_H

#include <gtest/gtest.h>

#include <cmath>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "calls.h"

namespace th {

// The named module of the target under test, loaded once.
const mexhost::Module &load(const std::string &name);

// Load (once) and call the named module of the target under test.
Result call(const std::string &name, int nlhs, const Args &in);
Result call(const std::string &name, int nlhs, const std::vector<const mxArray *> &in);

Vec values(const Result &r, size_t k);
size_t rows(const Result &r, size_t k);
size_t cols(const Result &r, size_t k);

// Bit-for-bit equality of two series, with a readable report.  Any NaN
// equals any NaN: which operand's sign and payload a NaN carries is not
// fixed by the arithmetic.
::testing::AssertionResult same_bits(const Vec &got, const Vec &want);

// Expect the call to fail with exactly `msg` and to leave every slot empty.
void expect_error(const Result &r, const std::string &msg);

// A copy of `a` with input i replaced by a column of `v` (empty for {}).
Args with(const Args &a, size_t i, const Vec &v);

// Count tests: each (nrhs, nlhs) made from the first nrhs inputs of a
// valid call must fail with its message.
struct CountCase {
    int nrhs, nlhs;
    const char *msg;
};
void expect_count_errors(const char *module, const Args &valid, std::initializer_list<CountCase> cases);

// Refusals: a valid call with input `arg` replaced must fail with `msg`.
struct Refusal {
    size_t arg;
    Vec value;
    const char *msg;
};
void expect_refusals(const char *module, int nlhs, const Args &valid, std::initializer_list<Refusal> cases);

// Inputs of a call as a reference implementation reads them.
Vec in(const Args &a, size_t i);
int num(const Args &a, size_t i);  // scalar truncated toward zero

// The module matches a reference implementation, bit for bit, on random
// calls inside its limits; the reference returns every output.
using Reference = std::vector<Vec> (*)(const Args &);
void expect_random_calls_match(const char *module, Reference reference, int calls = 300);

// The call leaves every input as it was.
void expect_inputs_unchanged(const char *module, int nlhs, const Args &a);

}  // namespace th

#endif
