#include "calls.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <map>
#include <memory>

namespace th {

std::vector<const mxArray *> Args::ptrs() const
{
    std::vector<const mxArray *> p;
    for (const Array &x : a)
        p.push_back(x.get());
    return p;
}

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

Args Args::first(size_t n) const
{
    Args r;
    for (size_t i = 0; i < n; ++i)
        r.a.push_back(i < a.size() ? th::copy(a[i].get()) : empty());
    return r;
}

const mexhost::Module &module(const std::string &dir, const std::string &name)
{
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
    const double u = static_cast<double>(next() >> 11) * 0x1.0p-53;
    return lo + (hi - lo) * u;
}

int Rng::integer(int lo, int hi)
{
    return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1));
}

Vec Rng::vec(size_t n, double lo, double hi)
{
    Vec v(n);
    for (double &x : v)
        x = uniform(lo, hi);
    return v;
}

namespace {

// Orders up to 3 (sometimes negative), m at least every order, T anywhere
// from before m to the end of a series of M elements.
struct Range {
    int M, m, T;
};

Range range(Rng &g, std::initializer_list<int> orders)
{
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

RandomCall linvarfilter(Rng &g)
{
    const int p = g.integer(-1, 3), q = g.integer(-1, 3);
    const Range r = range(g, {p, q});
    return {1, args(column(vec(g, r.M, -3, 3)), column(vec(g, 1 + pos(p) + pos(q), 0, 0.4)),
                    scalar(g.uniform(0.1, 2)), scalar(p), scalar(q), scalar(r.m), scalar(r.T))};
}

RandomCall threshvarfilter(Rng &g)
{
    const int p = g.integer(-1, 3), o = g.integer(-1, 3), q = g.integer(-1, 3);
    const Range r = range(g, {p, o, q});
    return {1, args(make(1, r.M, vec(g, r.M, 0, 4)), column(vec(g, r.M, -2, 2)),
                    column(vec(g, 1 + pos(p) + pos(o) + pos(q), -0.3, 0.4)), scalar(g.uniform(0.1, 2)),
                    scalar(p), scalar(o), scalar(q), scalar(r.m), scalar(r.T))};
}

RandomCall powvarfilter(Rng &g)
{
    const int p = g.integer(-1, 3), o = g.integer(-1, 3), q = g.integer(-1, 3);
    const Range r = range(g, {p, o, q});
    const double lambda = g.integer(0, 1) ? 2.0 : g.uniform(0.5, 2.5);
    const double nu = g.integer(0, 1) ? 2.0 : g.uniform(0.5, 2.5);
    return {g.integer(0, 1), args(column(vec(g, r.M, 0, 3)), column(vec(g, r.M, 0, 3)),
                                  column(vec(g, 1 + pos(p) + pos(o) + pos(q), 0, 0.3)), scalar(lambda),
                                  scalar(nu), empty(), scalar(p), scalar(o), scalar(q), scalar(r.m),
                                  scalar(std::max(r.T, r.m)), scalar(g.uniform(0.2, 2)))};
}

// Exponential filters: residuals, parameters, back-cast, p, o, q, m, T.
Args logvar_args(Rng &g)
{
    const int p = g.integer(-1, 3), o = g.integer(-1, 3), q = g.integer(-1, 3);
    const Range r = range(g, {p, o, q});
    return args(column(vec(g, r.M, -3, 3)), column(vec(g, 1 + pos(p) + pos(o) + pos(q), -0.3, 0.3)),
                scalar(g.uniform(-2, 2)), scalar(p), scalar(o), scalar(q), scalar(r.m), scalar(r.T));
}

RandomCall logvarfilter(Rng &g) { return {1, logvar_args(g)}; }

RandomCall logvarexogfilter(Rng &g)
{
    Args a = logvar_args(g);
    a.a.push_back(column(vec(g, static_cast<int>(mxGetM(a[0].get())), -0.5, 0.5)));
    return {1, std::move(a)};
}

RandomCall riskpremfilter(Rng &g)
{
    const int n = g.integer(-1, 3), p = g.integer(-1, 3), q = g.integer(-1, 3);
    const Range r = range(g, {n, p, q});
    return {g.integer(1, 3),
            args(column(vec(g, r.M, -3, 3)), column({7.0}), scalar(g.uniform(-2, 2)),
                 column(vec(g, pos(n), -0.5, 0.5)), scalar(g.uniform(0.01, 0.5)),
                 scalar(g.uniform(-0.5, 0.5)), column(vec(g, pos(p), 0, 0.3)),
                 column(vec(g, pos(q), 0, 0.3)), scalar(r.m), scalar(n), scalar(p), scalar(q),
                 scalar(r.T))};
}

RandomCall varderiv(Rng &g)
{
    const int p = g.integer(0, 3), q = g.integer(0, 3);
    const Range r = range(g, {p, q});
    return {3, args(column(vec(g, q, 0, 0.5)), scalar(p), scalar(q), column(vec(g, r.M, -3, 3)),
                    column(vec(g, r.M, 0.1, 3)), scalar(r.m), scalar(r.T), scalar(g.uniform(-2, 2)))};
}

RandomCall crossvarfilter(Rng &g)
{
    const int P = g.integer(-1, 3), K = g.integer(-1, 4);
    const int N = std::max(K, 0) + g.integer(0, 1);
    const Range r = range(g, {P});
    const int c = pos(P) * pos(K) * pos(K);
    return {1, args(make(r.M, N, vec(g, r.M * N, 0, 3)), column(vec(g, pos(K), 0, 1)),
                    column(vec(g, c, -0.2, 0.3)), column(vec(g, c, -0.2, 0.3)), scalar(r.m),
                    scalar(K), empty(), scalar(P), scalar(g.uniform(-9, 9)), column(vec(g, pos(K), 0, 2)))};
}

RandomCall innovfilter(Rng &g)
{
    const int q = g.integer(-1, 4);
    const Range r = range(g, {q});
    return {g.integer(1, 2), args(column(vec(g, r.M, -3, 3)), column(vec(g, pos(q), -0.9, 0.9)),
                                  scalar(q), scalar(r.T))};
}

RandomCall lagrecursion(Rng &g)
{
    const int M = g.integer(0, 40), N = g.integer(0, 6), p = g.integer(-1, 5);
    return {1, args(make(M, N, vec(g, M * N, -2, 2)), make(pos(p), N, vec(g, pos(p) * N, -0.6, 0.6)),
                    scalar(p), scalar(g.uniform(-9, 9)))};
}

RandomCall trilpack(Rng &g)
{
    const int n = g.integer(0, 12);
    return {1, args(make(n, n, vec(g, n * n, -5, 5)))};
}

RandomCall trilunpack(Rng &g)
{
    const int M = g.integer(0, 80);
    return {1, args(column(vec(g, M, -5, 5)))};
}

}  // namespace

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
        {"linvarfilter", false, linvarfilter},
        {"threshvarfilter", false, threshvarfilter},
        {"powvarfilter", true, powvarfilter},
        {"logvarfilter", true, logvarfilter},
        {"logvarexogfilter", true, logvarexogfilter},
        {"riskpremfilter", false, riskpremfilter},
        {"varderiv", false, varderiv},
        {"crossvarfilter", false, crossvarfilter},
        {"innovfilter", false, innovfilter},
        {"lagrecursion", false, lagrecursion},
        {"trilpack", false, trilpack},
        {"trilunpack", false, trilunpack},
    };
    return all;
}

}  // namespace th
