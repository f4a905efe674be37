// DisplayLock: the one recursive lock over the display state. Library calls
// call each other while holding it, and Win32 calls made under it run the
// window procedure synchronously, which is why it is recursive.
//
// No thread waits for another while it holds the lock: a call on another
// thread's window is handed to that thread (display/window_proc_threads.cpp),
// and the window procedure, which takes the lock too, runs only on its own
// thread.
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
