// The byte format the fuzzer drives module calls with, and its encoder for
// seeding the corpus from the tests' random calls.
//
//   u8 module, u8 nlhs, u8 nrhs, then per input:
//   u8 kind, u8 rows, u8 cols, then per element u8 tag [+ 8 bytes]
//
// Missing bytes read as 0, so every byte string is a call.
#ifndef VOLK_FUZZ_INPUT_H
#define VOLK_FUZZ_INPUT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "calls.h"

namespace fuzz {

struct Call {
    std::string module;
    int nlhs;
    th::Args in;
};

Call decode(const std::uint8_t *data, size_t size);
std::vector<std::uint8_t> encode(const std::string &module, int nlhs, const th::Args &in);

}  // namespace fuzz

#endif
