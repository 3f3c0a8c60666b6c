// Random numbers that are the same bits on every target: Philox4x32-10
// (Salmon, Moraes, Dror and Shaw, "Parallel random numbers: as easy as
// 1, 2, 3", SC 2011), a counter-based generator whose output is a fixed
// function of a 64-bit key and a 128-bit counter, and transforms of its
// uniforms built on IEEE arithmetic, sqrt and the correctly rounded
// exp, log and pow of crmath.h, never on a C library's distributions.
//
// A stream is one path's sequence: its key is the seed, its counter the
// path's number and a block count, so that path j draws the same numbers
// whatever the number of paths or the order in which paths are run.
#ifndef VOLK_ENGINE_RANDOM_H
#define VOLK_ENGINE_RANDOM_H

#include <cmath>
#include <cstdint>

#include "crmath.h"

namespace eng::random {

// Philox4x32 with ten rounds: the counter c under the key k.
struct Block {
    std::uint32_t w[4];
};
inline void philox_round(std::uint32_t &c0, std::uint32_t &c1, std::uint32_t &c2, std::uint32_t &c3, std::uint32_t k0,
                         std::uint32_t k1)
{
    const std::uint64_t p0 = std::uint64_t{0xD2511F53u} * c0, p1 = std::uint64_t{0xCD9E8D57u} * c2;
    const std::uint32_t hi0 = static_cast<std::uint32_t>(p0 >> 32), lo0 = static_cast<std::uint32_t>(p0);
    const std::uint32_t hi1 = static_cast<std::uint32_t>(p1 >> 32), lo1 = static_cast<std::uint32_t>(p1);
    c0 = hi1 ^ c1 ^ k0;
    c1 = lo1;
    c2 = hi0 ^ c3 ^ k1;
    c3 = lo0;
}
inline Block philox(std::uint32_t c0, std::uint32_t c1, std::uint32_t c2, std::uint32_t c3, std::uint32_t k0,
                    std::uint32_t k1)
{
    // Ten rounds, the key bumped by Weyl's constants between them.
    philox_round(c0, c1, c2, c3, k0, k1);
    for (int round = 1; round < 10; ++round) {
        k0 += 0x9E3779B9u;
        k1 += 0xBB67AE85u;
        philox_round(c0, c1, c2, c3, k0, k1);
    }
    return {{c0, c1, c2, c3}};
}

// One path's stream of uniforms and of the transforms built on them.
class Stream {
public:
    // seed: below 2^53 (a double's integer); path: the path's number.
    Stream(std::uint64_t seed, std::uint64_t path)
            : k0_(static_cast<std::uint32_t>(seed)),
              k1_(static_cast<std::uint32_t>(seed >> 32)),
              p0_(static_cast<std::uint32_t>(path)),
              p1_(static_cast<std::uint32_t>(path >> 32))
    {
    }

    // Uniform on (0, 1): a 52-bit integer k of two words, (k + 1/2) 2^-52
    // (exact: never 0 nor 1, and symmetric about 1/2).
    double uniform()
    {
        if (used_ == 2) {
            block_ = philox(static_cast<std::uint32_t>(count_), static_cast<std::uint32_t>(count_ >> 32), p0_, p1_, k0_,
                            k1_);
            ++count_;
            used_ = 0;
        }
        const std::uint32_t hi = block_.w[2 * used_] >> 12, lo = block_.w[2 * used_ + 1];
        ++used_;
        const double k = static_cast<double>(hi) * 4294967296.0 + static_cast<double>(lo);
        return (k + 0.5) * 0x1p-52;
    }

    // An integer in 0 .. n-1 (n up to 2^31): floor(n u), exact in doubles.
    std::int64_t index(std::int64_t n) { return static_cast<std::int64_t>(static_cast<double>(n) * uniform()); }

    // Standard normal: Marsaglia's polar method, s = u^2 + v^2 on the
    // unit disc, then u sqrt(-2 log s / s) and v the same, kept for the
    // next call.
    double normal()
    {
        if (has_spare_) {
            has_spare_ = false;
            return spare_;
        }
        double u, v, s;
        do {
            u = 2.0 * uniform() - 1.0;
            v = 2.0 * uniform() - 1.0;
            s = u * u + v * v;
        } while (!(s < 1.0) || s == 0.0);
        const double f = std::sqrt(-2.0 * crm::log(s) / s);
        spare_ = v * f;
        has_spare_ = true;
        return u * f;
    }

    // Gamma with shape a > 0 and scale 1: Marsaglia and Tsang's method
    // (2000) for a >= 1; below 1, a draw with shape a + 1 times u^(1/a).
    double gamma(double a)
    {
        if (a < 1.0) {
            const double g = gamma(a + 1.0);
            return g * crm::pow(uniform(), 1.0 / a);
        }
        const double d = a - 1.0 / 3.0, c = 1.0 / std::sqrt(9.0 * d);
        for (;;) {
            double x, v;
            do {
                x = normal();
                v = 1.0 + c * x;
            } while (!(v > 0.0));
            v = v * v * v;
            const double u = uniform(), x2 = x * x;
            if (u < 1.0 - 0.0331 * (x2 * x2))
                return d * v;
            if (crm::log(u) < 0.5 * x2 + d * (1.0 - v + crm::log(v)))
                return d * v;
        }
    }

private:
    std::uint32_t k0_, k1_, p0_, p1_;
    std::uint64_t count_ = 0;
    Block block_{{0, 0, 0, 0}};
    int used_ = 2;
    double spare_ = 0.0;
    bool has_spare_ = false;
};

}  // namespace eng::random

#endif
