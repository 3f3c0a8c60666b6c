// Calls from several threads at once, on shared read-only inputs and on
// separate ones, give the same results as the same calls made one at a
// time; refused calls too.  Run under ThreadSanitizer in the thread build.
#include "harness.h"

#include <thread>

using namespace th;

namespace {

struct Job {
    const mexhost::Module *module;
    int nlhs;
    Args in;
    std::vector<Vec> want;  // outputs, or empty when refused
    std::string error;
};

std::vector<Vec> outputs(const Result &r)
{
    std::vector<Vec> v;
    for (const Array &a : r.out)
        v.push_back(a ? mexhost::values(a.get()) : Vec{});
    return v;
}

}  // namespace

TEST(threads, ConcurrentCallsMatchSequentialOnes)
{
    std::vector<Job> jobs;
    Rng g(2024);
    for (const Generator &gen : generators()) {
        const mexhost::Module &mod = load(gen.module);
        for (int k = 0; k < 20; ++k) {
            RandomCall c = gen.make(g);
            jobs.push_back({&mod, c.nlhs, std::move(c.in), {}, {}});
        }
        // A refused call: no inputs at all (powvarfilter refuses it too).
        jobs.push_back({&mod, 1, Args{}, {}, {}});
    }
    for (Job &j : jobs) {
        const Result r = j.module->call(j.nlhs, j.in.ptrs());
        j.want = outputs(r);
        j.error = r.error;
    }

    const int kThreads = 4, kRounds = 5;
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> pool;
    for (int w = 0; w < kThreads; ++w)
        pool.emplace_back([&, w] {
            for (int round = 0; round < kRounds; ++round)
                for (size_t i = 0; i < jobs.size(); ++i) {
                    const Job &j = jobs[(i + static_cast<size_t>(w) * 7) % jobs.size()];
                    // Even rounds share the inputs; odd rounds use a copy of their own.
                    const Args own = round % 2 ? j.in.copy() : Args{};
                    const Result r = j.module->call(j.nlhs, round % 2 ? own.ptrs() : j.in.ptrs());
                    if (r.error != j.error || outputs(r) != j.want) {
                        // NaN != NaN: compare bits before counting a mismatch.
                        const std::vector<Vec> got = outputs(r);
                        bool same = r.error == j.error && got.size() == j.want.size();
                        for (size_t o = 0; same && o < got.size(); ++o)
                            same = static_cast<bool>(same_bits(got[o], j.want[o]));
                        mismatches[w] += !same;
                    }
                }
        });
    for (std::thread &t : pool)
        t.join();
    for (int w = 0; w < kThreads; ++w)
        EXPECT_EQ(mismatches[w], 0) << "thread " << w;
}
