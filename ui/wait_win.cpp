#include "ui/wait_win.h"

#include <windows.h>

#include "platform/messages.h"

// Not in every version of the MinGW-w64 headers; the value is the system's.
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace shell {
namespace {

// Every kind of input wakes a wait. For the systems this program is built for, the system
// defines QS_ALLINPUT with QS_RAWINPUT among its bits, beside the 0xFF of the older
// definition; the program registers for no raw input, so that bit never wakes a wait and
// the waits behave as with 0xFF.
constexpr UINT kWakeMask = QS_ALLINPUT;

// An unnamed, auto-reset waitable timer. The high-resolution kind keeps short times: an
// ordinary timer, like Sleep, can last up to a whole clock tick (about 15.6 ms) on recent
// Windows, whatever rate other programs ask of the clock. Systems before it refuse the
// flag, and then the ordinary timer does.
HANDLE create_timer() {
  HANDLE timer = ::CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                          TIMER_ALL_ACCESS);
  if (timer) return timer;
  return ::CreateWaitableTimerW(nullptr, FALSE, nullptr);
}

// A due time relative to now: a negative count of 100-nanosecond units, the microseconds
// multiplied by -10 and truncated toward zero. Zero or a negative argument gives a time
// already past, so the timer fires at once.
LARGE_INTEGER due_in(double microseconds) {
  LARGE_INTEGER due;
  due.QuadPart = static_cast<LONGLONG>(microseconds * -10.0);
  return due;
}

// Used only when no waitable timer can be had: waits on the input queue with a time-out
// counted down from a monotonic clock, so it neither spins nor returns early.
void wait_by_clock(std::int32_t microseconds) {
  const ULONGLONG end = ::GetTickCount64() + (microseconds > 0 ? (microseconds + 999) / 1000 : 0);
  for (;;) {
    ULONGLONG now = ::GetTickCount64();
    if (now >= end) return;
    DWORD left = static_cast<DWORD>(end - now);
    DWORD result = ::MsgWaitForMultipleObjects(0, nullptr, FALSE, left, kWakeMask);
    if (result == WAIT_OBJECT_0) {
      platform::dispatch_pending_messages();
    } else if (result == WAIT_FAILED) {
      ::Sleep(left);
      return;
    }
  }
}

}  // namespace

void wait_pumping_events(std::int32_t microseconds) {
  const LARGE_INTEGER due = due_in(static_cast<double>(microseconds));
  HANDLE timer = create_timer();
  if (!timer || !::SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
    if (timer) ::CloseHandle(timer);
    wait_by_clock(microseconds);
    return;
  }
  for (;;) {
    DWORD result = ::MsgWaitForMultipleObjects(1, &timer, FALSE, INFINITE, kWakeMask);
    if (result == WAIT_OBJECT_0) break;
    if (result == WAIT_OBJECT_0 + 1) {
      platform::dispatch_pending_messages();
      continue;
    }
    // The wait itself failed: finish the remaining time without the timer.
    ::CloseHandle(timer);
    wait_by_clock(microseconds);
    return;
  }
  ::CloseHandle(timer);
}

void sleep_milliseconds(std::uint32_t milliseconds) {
  const LARGE_INTEGER due = due_in(1000.0 * milliseconds);
  HANDLE timer = create_timer();
  if (!timer || !::SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE) ||
      ::WaitForSingleObject(timer, INFINITE) != WAIT_OBJECT_0) {
    // Without a timer, or if the wait failed, the system's own sleep still keeps the
    // promise of "at least".
    ::Sleep(milliseconds);
  }
  if (timer) ::CloseHandle(timer);
}

}  // namespace shell
