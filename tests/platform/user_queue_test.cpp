#include <atomic>
#include <future>
#include <thread>

#include "tests/platform/user_test_support.h"

namespace user_test {
namespace {

class UserQueueTest : public UserTest {};

TEST_F(UserQueueTest, OrderIsPostedThenQuitThenInputThenPaint) {
  HWND hwnd = ShownWindow();
  InvalidateRect(hwnd, nullptr, FALSE);
  Send({Key('A', 0x1E)});
  PostQuitMessage(3);
  PostMessageW(hwnd, WM_USER + 1, 0, 0);
  PostMessageW(nullptr, WM_USER + 2, 0, 0);
  std::vector<UINT> order;
  MSG msg;
  for (int i = 0; i < 5 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    order.push_back(msg.message);
    if (msg.message == WM_QUIT) {
      EXPECT_EQ(msg.wParam, 3u);
    }
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_QUIT, WM_KEYDOWN, WM_PAINT}));
}

TEST_F(UserQueueTest, NoRemoveLeavesTheMessageAndTheQuitFlag) {
  PostQuitMessage(0);
  PostQuitMessage(5);  // coalesced, the last code wins
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, UINT(WM_QUIT));
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 5u);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(UserQueueTest, FiltersSelectByWindowAndRange) {
  HWND a = ShownWindow(0, 0);
  HWND b = ShownWindow(300, 0);
  PostMessageW(a, WM_USER, 1, 0);
  PostMessageW(b, WM_USER, 2, 0);
  PostMessageW(nullptr, WM_USER + 5, 3, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, b, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 2u);
  ASSERT_TRUE(PeekMessageW(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_USER + 1, WM_USER + 9, PM_REMOVE));
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 1u);
  EXPECT_FALSE(PeekMessageW(nullptr, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(UserQueueTest, SendCallsTheProcedureAndDispatchReturnsItsResult) {
  HWND hwnd = ShownWindow();
  Record().handlers[WM_USER] = [](HWND, WPARAM w, LPARAM) -> LRESULT { return LRESULT(w * 2); };
  EXPECT_EQ(SendMessageW(hwnd, WM_USER, 21, 0), 42);
  PostMessageW(hwnd, WM_USER, 5, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(DispatchMessageW(&msg), 10);
  msg.hwnd = nullptr;
  EXPECT_EQ(DispatchMessageW(&msg), 0);  // thread messages are not dispatched
  EXPECT_EQ(DispatchMessageW(nullptr), 0);
}

TEST_F(UserQueueTest, GetMessageEndsWithQuit) {
  HWND hwnd = ShownWindow();
  PostMessageW(hwnd, WM_USER, 0, 0);
  PostQuitMessage(7);
  MSG msg;
  EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), FALSE);
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_EQ(GetMessageW(&msg, reinterpret_cast<HWND>(uintptr_t(0x999)), 0, 0), -1);
}

TEST_F(UserQueueTest, WaitMessageReturnsAtOnceForSomethingNew) {
  PostMessageW(nullptr, WM_USER, 0, 0);
  EXPECT_TRUE(WaitMessage());
}

TEST_F(UserQueueTest, WaitMessageWakesWhenAnotherThreadPosts) {
  HWND hwnd = ShownWindow();
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  std::atomic<bool> posted{false};
  std::thread poster([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    posted = true;
    PostMessageW(hwnd, WM_USER, 9, 0);
  });
  EXPECT_TRUE(WaitMessage());
  EXPECT_TRUE(posted);
  poster.join();
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 9u);
}

TEST_F(UserQueueTest, WaitMessageIgnoresMessagesAlreadySeen) {
  HWND hwnd = ShownWindow();
  PostMessageW(hwnd, WM_USER, 1, 0);
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_USER + 1, WM_USER + 1, PM_REMOVE));  // seen, left there
  std::atomic<bool> posted{false};
  std::thread poster([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    posted = true;
    PostMessageW(hwnd, WM_USER + 1, 2, 0);
  });
  EXPECT_TRUE(WaitMessage());
  EXPECT_TRUE(posted);
  poster.join();
}

TEST_F(UserQueueTest, WaitMessageWakesForInputFromAnotherThread) {
  HWND hwnd = ShownWindow();
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  std::thread typist([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Send({Key(VK_ESCAPE, 0x01)});
  });
  EXPECT_TRUE(WaitMessage());
  typist.join();
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, UINT(WM_KEYDOWN));
  EXPECT_EQ(msg.hwnd, hwnd);
}

TEST_F(UserQueueTest, PostsFromManyThreadsAllArriveInEachThreadsOrder) {
  HWND hwnd = ShownWindow();
  constexpr int kThreads = 4, kEach = 500;
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t)
    posters.emplace_back([hwnd, t] {
      for (int i = 0; i < kEach; ++i) PostMessageW(hwnd, WM_USER, WPARAM(t), LPARAM(i));
    });
  for (std::thread& poster : posters) poster.join();
  std::vector<LPARAM> next(kThreads, 0);
  MSG msg;
  int count = 0;
  while (PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_REMOVE)) {
    ASSERT_LT(msg.wParam, WPARAM(kThreads));
    EXPECT_EQ(msg.lParam, next[msg.wParam]++);
    ++count;
  }
  EXPECT_EQ(count, kThreads * kEach);
}

TEST_F(UserQueueTest, SendingFromAnotherThreadRunsTheProcedureOnTheOwner) {
  HWND hwnd = ShownWindow();
  std::thread::id ran_on;
  Record().handlers[WM_USER] = [&ran_on](HWND, WPARAM w, LPARAM) -> LRESULT {
    ran_on = std::this_thread::get_id();
    return LRESULT(w + 1);
  };
  std::atomic<LRESULT> answer{0};
  std::thread sender([&] { answer = SendMessageW(hwnd, WM_USER, 41, 0); });
  // The owner handles it when it next looks at its queue.
  while (ran_on == std::thread::id()) {
    WaitMessage();
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
  }
  sender.join();
  EXPECT_EQ(answer, 42);
  EXPECT_EQ(ran_on, std::this_thread::get_id());
}

TEST_F(UserQueueTest, WindowCallsFromAnotherThreadRunTheProcedureOnTheOwner) {
  HWND hwnd = ShownWindow();
  std::vector<std::thread::id> ran_on;
  Record().handlers[WM_SIZE] = [&ran_on](HWND, WPARAM, LPARAM) -> LRESULT {
    ran_on.push_back(std::this_thread::get_id());
    return 0;
  };
  std::atomic<bool> done{false};
  std::thread other([&] {
    EXPECT_TRUE(SetWindowPos(hwnd, nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER));
    done = true;
    PostMessageW(hwnd, WM_NULL, 0, 0);
  });
  while (!done) {
    WaitMessage();
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
  }
  other.join();
  ASSERT_EQ(ran_on.size(), 1u);
  EXPECT_EQ(ran_on[0], std::this_thread::get_id());
}

TEST_F(UserQueueTest, SendingToAWindowThatGoesAwayReturnsZero) {
  HWND hwnd = ShownWindow();
  std::atomic<bool> returned{false};
  std::atomic<LRESULT> answer{-1};
  std::thread sender([&] {
    answer = SendMessageW(hwnd, WM_USER, 1, 0);
    returned = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  DestroyWindow(hwnd);
  sender.join();
  EXPECT_TRUE(returned);
  EXPECT_EQ(answer, 0);
}

TEST_F(UserQueueTest, WindowsOfAnotherThreadAreNotTheirs) {
  HWND mine = ShownWindow();
  std::thread other([mine] {
    SetLastError(0);
    EXPECT_FALSE(DestroyWindow(mine));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    // Its own queue is empty: the window's messages are not delivered here.
    PostMessageW(mine, WM_USER, 0, 0);
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  });
  other.join();
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, UINT(WM_USER));
}

TEST_F(UserQueueTest, ThreadMessagesReachTheThreadThatOwnsTheWindow) {
  HWND mine = ShownWindow();
  EXPECT_EQ(GetWindowThreadProcessId(mine, nullptr), GetCurrentThreadId());
  DWORD process = 0;
  GetWindowThreadProcessId(mine, &process);
  EXPECT_EQ(process, GetCurrentProcessId());
  DWORD owner = GetCurrentThreadId();
  std::thread other([owner] {
    EXPECT_NE(GetCurrentThreadId(), owner);
    EXPECT_TRUE(PostThreadMessageW(owner, WM_USER + 7, 1, 2));
  });
  other.join();
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, nullptr);
  EXPECT_EQ(msg.message, UINT(WM_USER + 7));
  SetLastError(0);
  EXPECT_FALSE(PostThreadMessageW(0, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_THREAD_ID));
  EXPECT_EQ(GetWindowThreadProcessId(nullptr, nullptr), 0u);
}

TEST_F(UserQueueTest, PeekingForSentMessagesRunsThemAndReturnsNothing) {
  HWND hwnd = ShownWindow();
  PostMessageW(hwnd, WM_USER, 0, 0);
  std::atomic<bool> answered{false};
  std::thread sender([&] {
    SendMessageW(hwnd, WM_USER + 1, 0, 0);
    answered = true;
  });
  MSG msg;
  while (!answered) PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  sender.join();
  EXPECT_EQ(Messages(), std::vector<UINT>({WM_USER + 1}));
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, UINT(WM_USER));
}

// Activating a window deactivates another thread's window without waiting
// for that thread, which hears of it when it next reads its messages.
TEST_F(UserQueueTest, ActivationTellsAnotherThreadsWindowWithoutWaiting) {
  std::promise<HWND> made;
  std::promise<void> release;
  std::atomic<bool> deactivated{false};
  std::thread other([&] {
    HWND theirs = ShownWindow(300, 0);
    SetForegroundWindow(theirs);
    Record().seen.clear();
    made.set_value(theirs);
    release.get_future().wait();
    Drain();
    for (const Seen& seen : Record().seen)
      if (seen.hwnd == theirs && seen.message == WM_ACTIVATE && LOWORD(seen.wParam) == WA_INACTIVE)
        deactivated = true;
  });
  HWND theirs = made.get_future().get();
  HWND mine = MakeWindow(0, 0, 100, 100);
  ShowWindow(mine, SW_SHOW);
  EXPECT_TRUE(SetForegroundWindow(mine));
  EXPECT_EQ(GetForegroundWindow(), mine);
  EXPECT_NE(GetForegroundWindow(), theirs);
  release.set_value();
  other.join();
  EXPECT_TRUE(deactivated);
}

}  // namespace
}  // namespace user_test
