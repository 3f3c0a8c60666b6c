// Test harness: calls modules the way a host does, through the stand-in
// host's loader and each module's mexFunction.
#ifndef VOLK_TEST_HARNESS_H
#define VOLK_TEST_HARNESS_H

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "calls.h"

namespace th {

// Load (once) and call the named module of the target under test.
Result call(const std::string &name, int nlhs, const Args &in);
Result call(const std::string &name, int nlhs, const std::vector<const mxArray *> &in);

Vec values(const Result &r, size_t k);
size_t rows(const Result &r, size_t k);
size_t cols(const Result &r, size_t k);

// Bit-for-bit equality of two series, with a readable report.
::testing::AssertionResult same_bits(const Vec &got, const Vec &want);

// Expect the call to fail with exactly `msg` and to leave every slot empty.
void expect_error(const Result &r, const std::string &msg);


}  // namespace th

#endif
