// Two threads with windows of their own, calling the library at the same
// time: nothing hangs, and each call on the other thread's window takes
// effect.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

#include "x_window_fixture.h"

namespace {

using namespace std::chrono_literals;

// A hang cannot be recovered from inside the process: it ends the test
// program with a message instead of stalling the run.
template <typename Work>
void WithinSeconds(int seconds, Work work) {
  auto done = std::async(std::launch::async, work);
  if (done.wait_for(std::chrono::seconds(seconds)) == std::future_status::timeout) {
    std::fprintf(stderr, "the threads hung\n");
    std::_Exit(1);
  }
  done.get();
}

class ThreadsTest : public xtest::XWindowTest {
 protected:
  void SetUp() override {
    XWindowTest::SetUp();
    XInitThreads();
  }
};

// The other thread: makes its window, reports it, and reads only that
// window's events until it is destroyed.
void RunOwnWindow(std::promise<Window>& made, std::atomic<int>& destroy_notices) {
  Display* display = XOpenDisplay(nullptr);
  Window window = XCreateSimpleWindow(display, 1, 500, 100, 120, 80, 0, 0, 0xFFFFFF);
  XSelectInput(display, window, ExposureMask | StructureNotifyMask);
  XMapWindow(display, window);
  made.set_value(window);
  for (;;) {
    XEvent event;
    XWindowEvent(display, window, StructureNotifyMask | ExposureMask, &event);
    if (event.type == DestroyNotify) {
      ++destroy_notices;
      return;
    }
  }
}

TEST_F(ThreadsTest, WindowCallsAcrossThreadsNeverHangAndTakeEffect) {
  Window mine = MappedWindow(100, 100, 120, 80, ExposureMask | StructureNotifyMask);
  WithinSeconds(20, [&] {
    std::promise<Window> made;
    std::atomic<int> destroy_notices{0};
    std::thread other(RunOwnWindow, std::ref(made), std::ref(destroy_notices));
    Window theirs = made.get_future().get();
    HWND their_handle = Handle(theirs);
    // Each call on either window may activate one and deactivate the other,
    // which tells the other thread's window while both threads use the
    // library.
    for (int round = 0; round < 50; ++round) {
      XMapWindow(display_, theirs);
      XRaiseWindow(display_, theirs);
      XMoveWindow(display_, theirs, 500 + round, 100);
      XStoreName(display_, theirs, "theirs");
      XRaiseWindow(display_, mine);
      XMapWindow(display_, mine);
      XUnmapWindow(display_, theirs);
      XEvent event;
      while (XCheckWindowEvent(display_, mine, ExposureMask | StructureNotifyMask, &event)) {
      }
    }
    XMapWindow(display_, theirs);
    XDestroyWindow(display_, theirs);
    other.join();
    EXPECT_EQ(destroy_notices.load(), 1);
    // The other thread destroyed its Win32 window when it next read its
    // messages, before it saw the DestroyNotify.
    EXPECT_FALSE(IsWindow(their_handle));
  });
}

TEST_F(ThreadsTest, AnEventQueuedByOneThreadWakesAnotherWaitingForIt) {
  Window mine = MappedWindow(100, 100, 120, 80, ExposureMask);
  WithinSeconds(20, [&] {
    std::promise<void> waiting;
    XEvent received{};
    std::thread waiter([&] {
      Display* display = XOpenDisplay(nullptr);
      waiting.set_value();
      XMaskEvent(display, ButtonPressMask, &received);
    });
    waiting.get_future().get();
    std::this_thread::sleep_for(50ms);
    XEvent event{};
    event.xbutton.type = ButtonPress;
    event.xbutton.window = mine;
    event.xbutton.button = 2;
    XSendEvent(display_, mine, False, ButtonPressMask, &event);
    waiter.join();
    EXPECT_EQ(received.type, ButtonPress);
    EXPECT_EQ(received.xbutton.button, 2u);
  });
}

}  // namespace
