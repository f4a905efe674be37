#include "display/display_lock.h"

#include <chrono>

#include "platform/win32.h"

namespace xdisplay {

std::recursive_timed_mutex& DisplayLock() {
  static std::recursive_timed_mutex lock;
  return lock;
}

// A sent message waits at most one round of the timed wait, which wakes at
// once when the lock is released.
void AcquireDisplayLock() {
  std::recursive_timed_mutex& lock = DisplayLock();
  if (lock.try_lock()) return;
  while (!lock.try_lock_for(std::chrono::milliseconds(1))) {
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}

}  // namespace xdisplay
