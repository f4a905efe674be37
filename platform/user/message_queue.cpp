// Message queues: posting, retrieval in the order of Windows (posted
// messages, then the quit request, then input, then paint), sending,
// dispatching and waiting.
#include <poll.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/kernel/kernel32.h"
#include "platform/screen/screen.h"
#include "platform/user/user_state.h"

namespace user {
namespace {

const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(-1);

struct Filter {
  HWND hwnd;
  UINT min;
  UINT max;

  bool Matches(const MSG& msg) const {
    if (hwnd == kThreadMessagesOnly) {
      if (msg.hwnd) return false;
    } else if (hwnd && msg.hwnd != hwnd) {
      return false;
    }
    return (min == 0 && max == 0) || (msg.message >= min && msg.message <= max);
  }
};

MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return MSG{hwnd, message, wParam, lParam, GetTickCount(), State().input.cursor, 0};
}

bool TakeFrom(std::deque<MSG>& list, const Filter& filter, bool remove, MSG* out) {
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (!filter.Matches(*it)) continue;
    *out = *it;
    if (remove) list.erase(it);
    return true;
  }
  return false;
}

// WM_PAINT is never queued: it is made while a window of the thread still
// has something to paint.
bool MakePaint(const ThreadQueue& queue, const Filter& filter, MSG* out) {
  for (HWND hwnd : State().z_order) {
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record || record->queue.get() != &queue || !record->visible || record->minimized || record->update.Empty())
      continue;
    MSG paint = MakeMessage(hwnd, WM_PAINT, 0, 0);
    if (!filter.Matches(paint)) continue;
    *out = paint;
    return true;
  }
  return false;
}

bool Retrieve(ThreadQueue& queue, const Filter& filter, bool remove, MSG* out) {
  if (TakeFrom(queue.posted, filter, remove, out)) return true;
  if (queue.quit_pending) {
    *out = MakeMessage(nullptr, WM_QUIT, WPARAM(queue.quit_code), 0);
    if (remove) queue.quit_pending = false;
    return true;
  }
  // Raw input is routed one event at a time, only as far as needed, so a
  // window chosen for the next event reflects what handling this one changed.
  do {
    if (TakeFrom(queue.input, filter, remove, out)) {
      if (remove) UpdateSyncKeyState(queue, *out);
      return true;
    }
  } while (RouteNextInput());
  return MakePaint(queue, filter, out);
}

bool IsPress(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK:
      return true;
    default:
      return false;
  }
}

// The pointer moving or pressing over a window lets it choose the cursor
// (not while something holds the capture).
bool SetsCursor(UINT message) {
  return message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE || IsPress(message);
}

void SendSetCursor(const MSG& msg) {
  WORD hit = msg.message >= WM_MOUSEFIRST ? WORD(HTCLIENT) : WORD(msg.wParam);
  SendToWindow(msg.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(msg.hwnd), MAKELPARAM(hit, msg.message));
}

// A press on a window that is not active activates and raises it, unless
// its procedure answers WM_MOUSEACTIVATE with one of the no-activate codes.
void ActivateOnClick(const MSG& msg) {
  WORD hit = msg.message >= WM_MOUSEFIRST ? WORD(HTCLIENT) : WORD(msg.wParam);
  LRESULT answer = SendToWindow(msg.hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(msg.hwnd),
                                MAKELPARAM(hit, msg.message));
  if (answer != MA_NOACTIVATE && answer != MA_NOACTIVATEANDEAT) SetForegroundWindow(msg.hwnd);
}

// The queue's epoll set, made on first ask over its wake-up descriptor.
bool OpenPollSet(ThreadQueue& queue) {
  if (queue.poll_fd >= 0) return true;
  if (queue.wake_fd < 0) return false;
  int fd = epoll_create1(EPOLL_CLOEXEC);
  if (fd < 0) return false;
  epoll_event wake{};
  wake.events = EPOLLIN;
  if (epoll_ctl(fd, EPOLL_CTL_ADD, queue.wake_fd, &wake) != 0) {
    close(fd);
    return false;
  }
  queue.poll_fd = fd;
  return true;
}

// The screen's descriptor in the set, in place of the one watched before,
// which may still be open and would wake the set for nothing. Added on every
// ask: a descriptor closed and its number given to the next screen left the
// set as it closed, and only adding again shows that (an entry still there
// answers EEXIST).
bool WatchScreen(ThreadQueue& queue, int screen_fd) {
  if (queue.polled_screen_fd >= 0 && queue.polled_screen_fd != screen_fd) {
    // Fails harmlessly when the old descriptor has already gone.
    epoll_ctl(queue.poll_fd, EPOLL_CTL_DEL, queue.polled_screen_fd, nullptr);
    queue.polled_screen_fd = -1;
  }
  if (screen_fd < 0) return true;
  epoll_event events{};
  events.events = EPOLLIN;
  if (epoll_ctl(queue.poll_fd, EPOLL_CTL_ADD, screen_fd, &events) != 0 && errno != EEXIST) return false;
  queue.polled_screen_fd = screen_fd;
  return true;
}

}  // namespace
}  // namespace user

using namespace user;

extern "C" BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<ThreadQueue> own = hwnd ? nullptr : CurrentQueue();
  auto lock = Lock();
  ThreadQueue* queue = own.get();
  if (hwnd) {
    WindowRecord* record = CheckWindow(hwnd);
    if (!record) return FALSE;
    queue = record->queue.get();
  }
  PostToQueue(*queue, MakeMessage(hwnd, message, wParam, lParam));
  return TRUE;
}

extern "C" BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<ThreadQueue> queue = FindThreadQueue(threadId);
  auto lock = Lock();
  if (!queue || !queue->alive) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  PostToQueue(*queue, MakeMessage(nullptr, message, wParam, lParam));
  return TRUE;
}

extern "C" void PostQuitMessage(int exitCode) {
  std::shared_ptr<ThreadQueue> queue = CurrentQueue();
  auto lock = Lock();
  queue->quit_pending = true;
  queue->quit_code = exitCode;
  queue->Wake();
}

extern "C" BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMessage) {
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DispatchIncomingSent();
  // Sent messages run without anything else: no screen events, no message.
  if (removeMessage == (PM_NOREMOVE | PM_QS_SENDMESSAGE)) return FALSE;
  screen::CurrentScreen().PumpEvents();
  std::shared_ptr<ThreadQueue> queue = CurrentQueue();
  auto lock = Lock();
  if (hwnd && hwnd != kThreadMessagesOnly && !CheckWindow(hwnd)) return FALSE;
  queue->changed = false;
  bool remove = (removeMessage & PM_REMOVE) != 0;
  if (!Retrieve(*queue, Filter{hwnd, filterMin, filterMax}, remove, msg)) {
    // Nothing is left for WaitMessage to miss: it looks at `changed`.
    if (!hwnd && !filterMin && !filterMax && queue->wake_signalled) queue->DrainWake();
    return FALSE;
  }
  if (remove) queue->message_time = msg->time;
  bool activate = remove && IsPress(msg->message) && msg->hwnd != State().input.active;
  bool set_cursor = remove && SetsCursor(msg->message) && !State().input.capture;
  lock.unlock();
  if (set_cursor) SendSetCursor(*msg);
  if (activate) ActivateOnClick(*msg);
  return TRUE;
}

extern "C" BOOL WaitMessage(void) {
  std::shared_ptr<ThreadQueue> queue = CurrentQueue();
  screen::ScreenBackend& backend = screen::CurrentScreen();
  for (;;) {
    DispatchIncomingSent();
    backend.PumpEvents();
    {
      auto lock = Lock();
      // Drained before the check: a post after the check writes the
      // descriptor again and ends the poll below.
      queue->DrainWake();
      if (queue->changed) return TRUE;
    }
    pollfd fds[2] = {{queue->wake_fd, POLLIN, 0}, {backend.EventDescriptor(), POLLIN, 0}};
    poll(fds, fds[1].fd >= 0 ? 2 : 1, -1);
  }
}

extern "C" int GetMessageQueueDescriptor(void) {
  std::shared_ptr<ThreadQueue> queue = CurrentQueue();
  int screen_fd = screen::CurrentScreen().EventDescriptor();
  auto lock = Lock();
  if (!OpenPollSet(*queue) || !WatchScreen(*queue, screen_fd)) return -1;
  return queue->poll_fd;
}

extern "C" BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  if (hwnd && hwnd != kThreadMessagesOnly && !IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  while (!PeekMessageW(msg, hwnd, filterMin, filterMax, PM_REMOVE)) {
    if (hwnd && hwnd != kThreadMessagesOnly && !IsWindow(hwnd)) return -1;
    WaitMessage();
  }
  return msg->message == WM_QUIT ? FALSE : TRUE;
}

extern "C" LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  {
    auto lock = Lock();
    if (!CheckWindow(hwnd)) return 0;
  }
  return SendToWindow(hwnd, message, wParam, lParam);
}

extern "C" LRESULT DispatchMessageW(const MSG* msg) {
  if (!msg || !msg->hwnd) return 0;
  {
    auto lock = Lock();
    WindowRecord* record = CheckWindow(msg->hwnd);
    if (!record) return 0;
    if (record->queue->thread != std::this_thread::get_id()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return 0;
    }
  }
  if (DispatchDelivery(*msg)) return 0;
  return SendToWindow(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

extern "C" DWORD GetMessageTime(void) {
  std::shared_ptr<ThreadQueue> queue = CurrentQueue();
  auto lock = Lock();
  return queue->message_time;
}
