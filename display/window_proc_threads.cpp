// Window calls on another thread's window. Win32 runs a window's procedure
// on the thread that made it, and a call that sends it messages waits for
// that thread; a library call holding DisplayLock must never wait so. Such
// calls are handed to the owning thread, which runs them from its message
// pump under the lock, in the order they were made.
#include <algorithm>
#include <deque>
#include <functional>
#include <utility>

#include "display/window_proc.h"

namespace xdisplay {
namespace {

struct WindowWork {
  HWND hwnd;
  std::function<void()> work;
};

// Under DisplayLock.
std::deque<WindowWork>& PendingWork() {
  static std::deque<WindowWork> pending;
  return pending;
}

bool OwnedByThisThread(HWND hwnd) { return GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId(); }

}  // namespace

void RunOnWindowThread(HWND hwnd, std::function<void()> work) {
  if (!hwnd) return;
  if (OwnedByThisThread(hwnd)) {
    work();
    return;
  }
  PendingWork().push_back(WindowWork{hwnd, std::move(work)});
  PostMessageW(hwnd, kRunWindowWorkMessage, 0, 0);
}

void ShowWindowOnOwner(HWND hwnd, int command) {
  RunOnWindowThread(hwnd, [=] { ShowWindow(hwnd, command); });
}

void UpdateWindowOnOwner(HWND hwnd) {
  RunOnWindowThread(hwnd, [=] { UpdateWindow(hwnd); });
}

void SetWindowPosOnOwner(HWND hwnd, HWND insert_after, int x, int y, int width, int height, UINT flags) {
  RunOnWindowThread(hwnd, [=] { SetWindowPos(hwnd, insert_after, x, y, width, height, flags); });
}

void SetForegroundWindowOnOwner(HWND hwnd) {
  RunOnWindowThread(hwnd, [=] { SetForegroundWindow(hwnd); });
}

void SetWindowTextOnOwner(HWND hwnd, std::wstring text) {
  RunOnWindowThread(hwnd, [hwnd, text = std::move(text)] { SetWindowTextW(hwnd, text.c_str()); });
}

void DestroyWindowOnOwner(HWND hwnd) {
  RunOnWindowThread(hwnd, [=] { DestroyWindow(hwnd); });
}

void RunWindowWork(HWND hwnd) {
  std::deque<WindowWork>& pending = PendingWork();
  for (;;) {
    auto next = std::find_if(pending.begin(), pending.end(), [&](const WindowWork& w) { return w.hwnd == hwnd; });
    if (next == pending.end()) return;
    std::function<void()> work = std::move(next->work);
    pending.erase(next);
    work();
  }
}

void ForgetWindowWork(HWND hwnd) {
  std::erase_if(PendingWork(), [&](const WindowWork& w) { return w.hwnd == hwnd; });
}

}  // namespace xdisplay
