// libFuzzer harness: every module's mexFunction, through the stand-in host,
// with calls decoded from the fuzzer's bytes.  Under AddressSanitizer and
// UndefinedBehaviorSanitizer any access outside an array, undefined
// behaviour or leak ends the run; a call either returns or is refused.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "fuzz_input.h"

namespace {

// Calls made and refused per module, reported at exit.
struct Tally {
    std::map<std::string, std::pair<long, long>> counts;
    ~Tally()
    {
        for (const auto &[name, c] : counts)
            std::fprintf(stderr, "%-18s %ld calls, %ld refused\n", name.c_str(), c.first, c.second);
    }
};
Tally tally;

// With VOLK_FUZZ_MODULE set, every call goes to that module: scripts/fuzz.sh
// gives each module its share of the time that way.
std::string only;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (const char *m = std::getenv("VOLK_FUZZ_MODULE")) {
        only = m;
        th::generator(only);  // a module of the registry, or the run ends here
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    fuzz::Call c = fuzz::decode(data, size);
    if (!only.empty())
        c.module = only;
    // A module's work is bounded by the size of its arrays but where a
    // scalar sets it: a long computation there is not a hang.
    const th::Generator &gen = th::generator(c.module);
    if (gen.long_running && gen.long_running(c.in))
        return 0;
    const th::Result r = th::module(VOLK_MODULE_DIR, c.module).call(c.nlhs, c.in.ptrs());
    auto &t = tally.counts[c.module];
    ++t.first;
    t.second += !r.ok();
    return 0;
}
