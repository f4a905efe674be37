/*
 * Checks that the lock returned by GdiMutex can be taken again by its holder, reports ownership
 * per thread and keeps other threads out.
 */
#include "platform/gdi/gdi_lock.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

namespace {

TEST(GdiLock, IsRecursivePerThread) {
  gdi::GdiLock& lock = gdi::GdiMutex();
  EXPECT_FALSE(gdi::GdiLock::HeldByThisThread());
  {
    std::lock_guard outer(lock);
    std::lock_guard inner(lock);
    EXPECT_TRUE(gdi::GdiLock::HeldByThisThread());
    // Starts true, so only the other thread's own answer can make it false.
    bool held_elsewhere = true;
    std::thread([&] { held_elsewhere = gdi::GdiLock::HeldByThisThread(); }).join();
    EXPECT_FALSE(held_elsewhere);
  }
  EXPECT_FALSE(gdi::GdiLock::HeldByThisThread());
}

// Threads that keep finding the lock held must sleep and be woken, and
// every update made under it must survive.
TEST(GdiLock, KeepsUpdatesWholeUnderContention) {
  constexpr int kThreads = 6, kRounds = 20000;
  long long counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        std::lock_guard outer(gdi::GdiMutex());
        // The read and the write stand apart, with a yield every 64 rounds, so if two threads got
        // in together updates would be lost and the total would fall below 120000.
        long long seen = counter;
        if (i % 64 == 0) std::this_thread::yield();
        std::lock_guard inner(gdi::GdiMutex());
        counter = seen + 1;
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(counter, kThreads * kRounds);
  EXPECT_FALSE(gdi::GdiLock::HeldByThisThread());
}

}  // namespace
