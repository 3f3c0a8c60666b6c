// Writes the fuzzer's seed corpus: each module's random calls from the
// tests, encoded in the fuzzer's byte format.  Creates the folders.
//   fuzz_seeds <seed dir> [<other dirs to create>...]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_input.h"

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <seed dir> [<dirs>...]\n");
        return 2;
    }
    for (int i = 1; i < argc; ++i)
        std::filesystem::create_directories(argv[i]);
    int written = 0;
    for (const th::Generator &gen : th::generators()) {
        th::Rng g(99);
        for (int k = 0; k < 20; ++k) {
            th::RandomCall c = gen.make(g);
            const std::vector<std::uint8_t> bytes = fuzz::encode(gen.module, c.nlhs, c.in);
            std::ofstream f(std::string(argv[1]) + "/" + gen.module + "-" + std::to_string(k), std::ios::binary);
            f.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            written += f.good();
        }
    }
    std::printf("%d seeds written\n", written);
    return written ? 0 : 1;
}
