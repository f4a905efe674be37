// The one lock over the GDI object table and every object's state. It is
// recursive because the public calls are built from each other; the depth is
// counted per thread, so a call made inside another costs no atomic
// operation. Every GDI call takes it, so taking it when it is free and
// giving it back are one atomic step each with nothing around them: a
// compare-exchange in, an exchange out. Threads that find it held sleep on
// the word (a futex through std::atomic wait).
#pragma once

#include <atomic>

namespace gdi {

class GdiLock {
 public:
  void lock() {
    if (depth_++ == 0) Acquire();
  }
  void unlock() {
    if (--depth_ == 0) Release();
  }
  static bool HeldByThisThread() { return depth_ > 0; }

 private:
  enum : int { kFree, kHeld, kHeldWithSleepers };

  void Acquire() {
    int expected = kFree;
    if (!state_.compare_exchange_strong(expected, kHeld, std::memory_order_acquire)) AcquireContended();
  }
  // Sequentially consistent, so that it and a sleeper's sign-up for the
  // wake cannot both miss each other.
  void Release() {
    if (state_.exchange(kFree) == kHeldWithSleepers) state_.notify_one();
  }
  // Marks the lock as having sleepers before each sleep, so that whoever
  // releases it next wakes one; a thread that takes it this way keeps the
  // mark, since others may still sleep.
  void AcquireContended();

  std::atomic<int> state_{kFree};
  static inline thread_local int depth_ = 0;
};

inline GdiLock& GdiMutex() {
  static GdiLock lock;
  return lock;
}

}  // namespace gdi
