// Dispatching the window messages that are waiting, so long work keeps the windows alive.
#pragma once

#include <cstdint>

namespace platform {

// Dispatches every window message waiting for this thread, stopping early at a quit
// request (which stays queued for the message loop). Where there are no windows (POSIX)
// this only runs the hook below.
void dispatch_pending_messages();

// The same for loops that dispatch thousands of times a second or more (the link decoder
// after every four characters, torrents read piece by piece one after another, the disk
// walk before every entry): the window system is asked at most every few milliseconds,
// since asking costs as much as the work between two calls, and more under Wine. Counted
// and hooked like every dispatch.
void dispatch_pending_messages_in_long_loop();

// Answers the messages that other threads (other programs too) have sent to this thread's
// windows and wait on, and nothing else: posted messages and input stay queued in their
// order, so the user's clicks and keys wait. For one-shot work of a few steps that must not
// let the user act in between (the start-up), it keeps the windows answering between the
// steps. Not counted as a dispatch; nothing to do where there are no windows.
void answer_sent_messages();

// How many times dispatch_pending_messages has run in this process.
std::uint64_t dispatch_count();

// A function run at every dispatch, after the messages; nullptr for none. Tests use it
// to act while a long operation is in progress.
using DispatchHook = void (*)();
void set_dispatch_hook(DispatchHook hook);

}  // namespace platform
