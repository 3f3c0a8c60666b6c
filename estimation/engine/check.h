// Long simulations call a check every so many steps, through which the
// caller (a module's gateway) ends the call when its host asks it to stop.
#ifndef VOLK_ENGINE_CHECK_H
#define VOLK_ENGINE_CHECK_H

namespace eng {

// A check that never stops: the default of callers with no host to ask.
struct NeverStop {
    void operator()() const {}
};

// About how many steps of the scalar recursions run between checks.
constexpr int kCheckEvery = 1 << 14;

}  // namespace eng

#endif
