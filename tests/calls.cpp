/*
 * Supplies what the module tests share: copied argument lists, loaded modules, pseudo-random
 * inputs, data series and the table of call generators. Each draw advances the Rng's state, so
 * changing the number or order of draws changes the values after it. The module list is expanded
 * twice, first to declare the generator functions and then to call them for the table.
 */
#include "calls.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <map>
#include <memory>

namespace th {

// The pointers are borrowed and stay valid only while this Args keeps its arrays.
std::vector<const mxArray *> Args::ptrs() const
{
    std::vector<const mxArray *> p;
    for (const Array &x : a)
        p.push_back(x.get());
    return p;
}

// The copy is always a real double array, so x must hold doubles.
Array copy(const mxArray *x)
{
    Array c = make(mxGetM(x), mxGetN(x));
    const size_t n = mxGetM(x) * mxGetN(x);
    if (n)
        std::memcpy(mxGetPr(c.get()), mxGetPr(x), n * sizeof(double));
    return c;
}

Array empty() { return make(0, 0); }

Args Args::copy() const { return first(a.size()); }

// Positions past the last argument are filled with 0 x 0 arrays: first(5) of three arguments gives
// three copies and two empties.
Args Args::first(size_t n) const
{
    Args r;
    for (size_t i = 0; i < n; ++i)
        r.a.push_back(i < a.size() ? th::copy(a[i].get()) : empty());
    return r;
}

const mexhost::Module &module(const std::string &dir, const std::string &name)
{
    // Modules stay loaded until the program exits. If loading throws, the null entry remains and
    // the next request tries again.
    static std::map<std::string, std::unique_ptr<mexhost::Module>> loaded;
    const std::string path = dir + "/" + name + mexhost::module_suffix();
    auto &m = loaded[path];
    if (!m)
        m = std::make_unique<mexhost::Module>(path);
    return *m;
}

std::uint64_t Rng::next()
{
    // splitmix64
    std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::uniform(double lo, double hi)
{
    // The top 53 bits fit a double exactly, giving u in [0, 1).
    const double u = static_cast<double>(next() >> 11) * 0x1.0p-53;
    return lo + (hi - lo) * u;
}

// Both ends are included, and hi must not be below lo: for 2 and 5 the remainder modulo 4 is added
// to 2.
int Rng::integer(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1)); }

Vec Rng::vec(size_t n, double lo, double hi)
{
    Vec v(n);
    for (double &x : v)
        x = uniform(lo, hi);
    return v;
}

namespace {

// One value a line, after `skip` lines, from a file of the source tree.
Vec read_values(const std::string &path, int skip)
{
    std::ifstream f(VOLK_SOURCE_DIR + ("/" + path));
    std::string line;
    for (int k = 0; k < skip; ++k)
        std::getline(f, line);
    Vec y;
    while (std::getline(f, line))
        y.push_back(std::stod(line));
    return y;
}

}  // namespace

Vec dem_gbp_returns() { return read_values("examples/data/dem-gbp-returns.csv", 1); }

Vec test_series(const std::string &name) { return read_values("tests/data/" + name, 0); }

Range range(Rng &g, std::initializer_list<int> orders)
{
    // With orders {1, 2}, lo is 2: M falls in 2..42, m in 2..min(M, 6) and T in m-2..M, so T may
    // lie below m.
    int lo = 0;
    for (int o : orders)
        lo = std::max(lo, o);
    Range r;
    r.M = g.integer(lo, lo + 40);
    r.m = g.integer(lo, std::min(r.M, lo + 4));
    r.T = g.integer(r.m - 2, r.M);
    return r;
}

int pos(int v) { return std::max(v, 0); }

Vec vec(Rng &g, int n, double lo, double hi) { return g.vec(static_cast<size_t>(std::max(n, 0)), lo, hi); }

// Each module's generator, in tests/calls/<name>.cpp.
#define VOLK_MODULE(name) Generator name##_calls();
#include "modules.inc"
#undef VOLK_MODULE

const Generator &generator(const std::string &module)
{
    for (const Generator &g : generators())
        if (module == g.module)
            return g;
    throw std::invalid_argument("no generator for " + module);
}

const std::vector<Generator> &generators()
{
    static const std::vector<Generator> all = {
#define VOLK_MODULE(name) name##_calls(),
#include "modules.inc"
#undef VOLK_MODULE
    };
    return all;
}

}  // namespace th
