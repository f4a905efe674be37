// DisplayLock: the one recursive lock over the display state. Library calls
// call each other while holding it, and Win32 calls made under it run the
// window procedure synchronously, which is why it is recursive.
#pragma once

#include <mutex>

namespace xdisplay {

// Statically initialised: usable before any other call.
std::recursive_timed_mutex& DisplayLock();

// Takes DisplayLock. While another thread holds it, the caller keeps
// answering the messages other threads send to its windows: the holder may
// be waiting for one of them (an activation that deactivates this thread's
// window sends it messages and waits), and would otherwise wait forever.
void AcquireDisplayLock();

// Takes the lock for a scope; a failure to take it raises std::system_error.
class DisplayLockGuard {
 public:
  DisplayLockGuard() { AcquireDisplayLock(); }
  ~DisplayLockGuard() { DisplayLock().unlock(); }
  DisplayLockGuard(const DisplayLockGuard&) = delete;
  DisplayLockGuard& operator=(const DisplayLockGuard&) = delete;
};

}  // namespace xdisplay
