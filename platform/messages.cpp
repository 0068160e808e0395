#include "platform/messages.h"

#include <chrono>

namespace platform {

void dispatch_native_messages();  // messages_win.cpp / messages_posix.cpp

namespace {
std::uint64_t g_dispatches = 0;
DispatchHook g_hook = nullptr;
}  // namespace

void dispatch_pending_messages() {
  ++g_dispatches;
  dispatch_native_messages();
  if (g_hook != nullptr) g_hook();
}

void dispatch_pending_messages_in_long_loop() {
  // A person notices a window that does not react for a tenth of a second; every few
  // milliseconds is plenty.
  constexpr auto kInterval = std::chrono::milliseconds(4);
  static auto last = std::chrono::steady_clock::time_point{};
  ++g_dispatches;
  const auto now = std::chrono::steady_clock::now();
  if (now - last >= kInterval) {
    dispatch_native_messages();
    last = std::chrono::steady_clock::now();
  }
  if (g_hook != nullptr) g_hook();
}

std::uint64_t dispatch_count() { return g_dispatches; }

void set_dispatch_hook(DispatchHook hook) { g_hook = hook; }

}  // namespace platform
