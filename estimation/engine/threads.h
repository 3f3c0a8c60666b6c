// Independent pieces of work shared among threads: work(i, w) for every i
// in [0, items), each exactly once, on up to `workers` threads (w, from 0,
// names the thread, for a copy of whatever it must not share).  A thread
// takes the next piece when it is done with one, so that pieces of unequal
// cost even out.  The calling thread works too, and alone polls poll()
// between its pieces: true stops every thread at its next piece (what is
// left is then not done, and share says so by returning false).  A thread
// that cannot start, or whose piece throws, leaves its pieces to the
// calling thread, which takes them after the others, in order; so the
// results never depend on the number of threads, only the time does.
#ifndef VOLK_ENGINE_THREADS_H
#define VOLK_ENGINE_THREADS_H

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace eng {

template <class Work, class Poll>
bool share(int items, int workers, Work &&work, Poll &&poll)
{
    const int W = std::max(1, std::min(items, workers));
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
    std::vector<char> done(static_cast<std::size_t>(std::max(items, 0)), 0);
    auto run = [&](int w, bool polls) {
        for (;;) {
            if (stop.load(std::memory_order_relaxed))
                return;
            if (polls && poll()) {
                stop.store(true);
                return;
            }
            const int i = next.fetch_add(1);
            if (i >= items)
                return;
            try {
                work(i, w);
                done[i] = 1;
            } catch (...) {
                if (!polls)
                    return;  // this thread's piece falls to the calling thread
                stop.store(true);
                throw;
            }
        }
    };
    std::vector<std::thread> threads;
    for (int w = 1; w < W; ++w) {
        try {
            threads.emplace_back([&run, w] { run(w, false); });
        } catch (...) {
            break;
        }
    }
    try {
        run(0, true);
    } catch (...) {
        for (std::thread &t : threads)
            t.join();
        throw;
    }
    for (std::thread &t : threads)
        t.join();
    if (stop.load())
        return false;
    for (int i = 0; i < items; ++i)
        if (!done[i]) {
            if (poll())
                return false;
            work(i, 0);
        }
    return true;
}

// The pieces without a poll: every one done.
template <class Work>
void share(int items, int workers, Work &&work)
{
    share(items, workers, work, [] { return false; });
}

}  // namespace eng

#endif
