// libut of the stand-in host: the interrupt flag.  The host's user (a test,
// a tool) raises it with utSetInterruptPending, from any thread, and a
// long module call that checks it stops.
#include <atomic>

#include "mexapi.h"

namespace {
std::atomic<bool> pending{false};
}

extern "C" bool utIsInterruptPending(void) { return pending.load(std::memory_order_relaxed); }

extern "C" bool utSetInterruptPending(bool value) { return pending.exchange(value, std::memory_order_relaxed); }
