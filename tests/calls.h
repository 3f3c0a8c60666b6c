// Building the inputs of module calls, and random calls inside each
// module's limits: shared by the tests and the cross-target check.
#ifndef VOLK_TEST_CALLS_H
#define VOLK_TEST_CALLS_H

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "hostapi.h"

namespace th {

using mexhost::Array;
using mexhost::column;
using mexhost::make;
using mexhost::Result;
using mexhost::scalar;
using Vec = std::vector<double>;

// The inputs of one call, owned by the caller.
struct Args {
    std::vector<Array> a;
    Array &operator[](size_t i) { return a[i]; }
    std::vector<const mxArray *> ptrs() const;
    // The first n inputs (n may exceed the count: the extra inputs are empty).
    Args first(size_t n) const;
    Args copy() const;
};

template <class... A>
Args args(A &&...xs)
{
    Args r;
    (r.a.push_back(std::forward<A>(xs)), ...);
    return r;
}

Array copy(const mxArray *a);
Array empty();

// The module file `name` in `dir`, loaded once.
const mexhost::Module &module(const std::string &dir, const std::string &name);

// Deterministic pseudo-random numbers, identical on every target.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : s_(seed) {}
    std::uint64_t next();
    double uniform(double lo, double hi);  // [lo, hi)
    int integer(int lo, int hi);           // [lo, hi]
    Vec vec(size_t n, double lo, double hi);

private:
    std::uint64_t s_;
};

// A random call of one module, inside its limits.
struct RandomCall {
    int nlhs;
    Args in;
};

struct Generator {
    const char *module;
    RandomCall (*make)(Rng &);
    // For the fuzz harness: whether a call would run long without being
    // wrong (work that a scalar input sets rather than an array's size).
    bool (*long_running)(const Args &) = nullptr;
};

// Every module's generator, in the registry's order.
const std::vector<Generator> &generators();
const Generator &generator(const std::string &module);

// The DEM/GBP returns of examples/data, 1,974 values.
Vec dem_gbp_returns();
// A series of tests/data/, one value a line.
Vec test_series(const std::string &name);

// What the generators share.  Orders up to 3 (sometimes negative), m at
// least every order, T anywhere from before m to the end of a series of M
// elements.
struct Range {
    int M, m, T;
};
Range range(Rng &g, std::initializer_list<int> orders);
int pos(int v);  // a negative order counts as 0
Vec vec(Rng &g, int n, double lo, double hi);

}  // namespace th

#endif
