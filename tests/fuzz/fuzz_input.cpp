/*
 * Turns a byte string into a module call and a call back into bytes. decode() takes every byte
 * through one Reader, so the order of its reads is the format, and table lookups and remainders
 * give a meaning to any value. Array sizes are cut down before elements are allocated. encode()
 * writes only real double arrays with raw elements; both sides share kModules and kRaw, so a
 * change to one must be matched in the other.
 */
#include "fuzz_input.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace fuzz {

namespace {

const double kInf = std::numeric_limits<double>::infinity();

// Values the limits turn on: NaN, infinities, the edges of the 32-bit
// range, fractions and small counts.
const double kSpecial[] = {std::numeric_limits<double>::quiet_NaN(),
                           kInf,
                           -kInf,
                           2147483648.0,
                           -2147483649.0,
                           2147483647.0,
                           -2147483648.0,
                           0.5,
                           -0.5,
                           2.9,
                           -1.5,
                           0.0,
                           1.0,
                           2.0,
                           3.0,
                           -1.0};
const int kSpecials = sizeof kSpecial / sizeof kSpecial[0];
// This tag announces eight raw bytes; it must stay at or above kSpecials, or it would hide a
// special value.
const std::uint8_t kRaw = 255;

// Dimensions: 0 .. 96 directly, and counts near the 32-bit limits for
// arrays that stay empty (their other dimension is 0).
const size_t kHuge[] = {46340, 46341, 268435455, 268435456, 2147483647, 2147483648u, 4294967296ull};
const int kDims = 97;

const char *const kModules[] = {
#define VOLK_MODULE(name) #name,
#include "modules.inc"
#undef VOLK_MODULE
};
const int kModuleCount = sizeof kModules / sizeof kModules[0];

const size_t kMaxElements = 4096;

// A cursor over bytes it does not own; once n is 0, p stays put and reads give 0.
struct Reader {
    const std::uint8_t *p;
    size_t n;
    std::uint8_t byte()
    {
        if (!n)
            return 0;
        --n;
        return *p++;
    }
    // Copies the bytes in memory order, as encode() does, so the bits of a double survive the
    // round trip on the same kind of machine.
    double raw()
    {
        std::uint8_t b[8] = {};
        for (std::uint8_t &x : b)
            x = byte();
        double d;
        std::memcpy(&d, b, sizeof d);
        return d;
    }
};

// With seven large counts, codes 249 to 255 pick from kHuge (249 gives 46340); codes 97 to 248
// wrap, so 97 gives 0 and 100 gives 3.
size_t dim(std::uint8_t code)
{
    const int huge = sizeof kHuge / sizeof kHuge[0];
    return code >= 256 - huge ? kHuge[code - (256 - huge)] : code % kDims;
}

mexhost::Kind kind_of(std::uint8_t code, bool &complex, bool &sparse)
{
    // The caller's flags start uninitialised, so they are set here for every kind.
    complex = sparse = false;
    switch (code % 10) {
        case 5:
            return mexhost::Kind::Single;
        case 6:
            return mexhost::Kind::Int32;
        case 7:
            complex = true;
            return mexhost::Kind::Double;
        case 8:
            sparse = true;
            return mexhost::Kind::Double;
        case 9:
            return mexhost::Kind::Char;
        default:
            return mexhost::Kind::Double;
    }
}

}  // namespace

Call decode(const std::uint8_t *data, size_t size)
{
    Reader r{data, size};
    Call c;
    c.module = kModules[r.byte() % kModuleCount];
    c.nlhs = r.byte() % 5;
    const int nrhs = r.byte() % 15;
    for (int i = 0; i < nrhs; ++i) {
        bool complex, sparse;
        const mexhost::Kind kind = kind_of(r.byte(), complex, sparse);
        size_t rows = dim(r.byte()), cols = dim(r.byte());
        if (rows > kDims || cols > kDims) {
            // A count near the limits: the array stays empty.
            (rows > kDims ? cols : rows) = 0;
        } else if (rows * cols > kMaxElements) {
            // For 96 by 96 the columns drop to 4096 / 96 = 42. rows cannot be 0 here, as the
            // product exceeds the limit.
            cols = kMaxElements / rows;
        }
        std::vector<double> v(rows * cols);
        for (double &x : v) {
            // Tags 0 to 15 pick a special value, 16 to 254 a small count (20 gives 6). When the
            // bytes run out inside an array the tag is 0, so the remaining elements are NaN.
            const std::uint8_t tag = r.byte();
            x = tag == kRaw ? r.raw() : tag < kSpecials ? kSpecial[tag] : static_cast<double>(tag % 7);
        }
        c.in.a.push_back(mexhost::make_kind(kind, rows, cols, v, complex, sparse));
    }
    return c;
}

// decode() restores the call only if nlhs is below 5, there are fewer than 15 inputs, and each has
// sides up to 96 and at most 4096 elements.
std::vector<std::uint8_t> encode(const std::string &module, int nlhs, const th::Args &in)
{
    std::vector<std::uint8_t> out;
    int m = 0;
    while (m < kModuleCount && module != kModules[m])
        ++m;
    out.push_back(static_cast<std::uint8_t>(m));
    out.push_back(static_cast<std::uint8_t>(nlhs));
    out.push_back(static_cast<std::uint8_t>(in.a.size()));
    for (const th::Array &a : in.a) {
        out.push_back(0);  // a real double array
        out.push_back(static_cast<std::uint8_t>(mxGetM(a.get())));
        out.push_back(static_cast<std::uint8_t>(mxGetN(a.get())));
        for (double x : mexhost::values(a.get())) {
            out.push_back(kRaw);
            std::uint8_t b[8];
            std::memcpy(b, &x, sizeof b);
            out.insert(out.end(), b, b + 8);
        }
    }
    return out;
}

}  // namespace fuzz
