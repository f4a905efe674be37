/*
 * Puts a thread to sleep until its exchange finds the lock free.
 */
#include "platform/gdi/gdi_lock.h"

namespace gdi {

void GdiLock::AcquireContended() {
  while (state_.exchange(kHeldWithSleepers, std::memory_order_acquire) != kFree)
    state_.wait(kHeldWithSleepers, std::memory_order_relaxed);
}

}  // namespace gdi
