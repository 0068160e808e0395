// Waiting while the windows stay alive, and sleeping for a stated time.
#pragma once

#include <cstdint>

namespace shell {

// Waits at least `microseconds`, dispatching every window message that arrives meanwhile,
// so any handler (even one that ends the program) can run during the wait.
void wait_pumping_events(std::int32_t microseconds);

// A plain sleep of `milliseconds`, as Sleep is, with no message dispatch, but one that
// lasts the time it states rather than up to a whole clock tick.
void sleep_milliseconds(std::uint32_t milliseconds);

}  // namespace shell
