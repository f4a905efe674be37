// DisplayLock: the one recursive lock over the display state. Library calls
// call each other while holding it, and Win32 calls made under it run the
// window procedure synchronously, which is why it is recursive.
#pragma once

#include <mutex>

namespace xdisplay {

// Statically initialised: usable before any other call.
std::recursive_mutex& DisplayLock();

// Takes the lock for a scope; a failure to take it raises std::system_error.
class DisplayLockGuard {
 public:
  DisplayLockGuard() : lock_(DisplayLock()) {}

 private:
  std::lock_guard<std::recursive_mutex> lock_;
};

}  // namespace xdisplay
