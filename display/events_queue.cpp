// Feeding the event queue: serials, the close request and the message pump.
#include <algorithm>
#include <vector>

#include "display/display.h"
#include "display/events.h"

namespace xdisplay {
namespace {

uint32_t& SerialCounter() {
  static uint32_t serial = 0;
  return serial;
}

// Threads waiting in an event call, by GetCurrentThreadId; under
// DisplayLock.
std::vector<DWORD>& WaitingThreads() {
  static std::vector<DWORD> threads;
  return threads;
}

// Every thread reads the one queue, but a thread's wait ends only on a
// message of its own: each other waiting thread gets one.
void WakeOtherWaiters() {
  DWORD self = GetCurrentThreadId();
  for (DWORD thread : WaitingThreads())
    if (thread != self) PostThreadMessageW(thread, WM_NULL, 0, 0);
}

uint32_t QueueAnyEvent(XEvent& event) {
  uint32_t serial = ++SerialCounter();
  event.xany.serial = serial;
  event.xany.display = CurrentDisplay();
  if (Display* display = CurrentDisplay()) {
    display->event_queue.push_back(event);
    WakeOtherWaiters();
  }
  return serial;
}

}  // namespace

EventWaiter::EventWaiter() {
  DisplayLockGuard lock;
  WaitingThreads().push_back(GetCurrentThreadId());
}

EventWaiter::~EventWaiter() {
  DisplayLockGuard lock;
  std::vector<DWORD>& threads = WaitingThreads();
  threads.erase(std::find(threads.begin(), threads.end(), GetCurrentThreadId()));
}

uint32_t QueueEvent(XEvent event) {
  event.xany.send_event = False;
  return QueueAnyEvent(event);
}

uint32_t QueueSentEvent(XEvent event) {
  event.xany.send_event = True;
  return QueueAnyEvent(event);
}

void QueueCloseRequest(Window window, Atom message_type, Atom protocol, Time time) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = message_type;
  event.xclient.format = 32;
  event.xclient.data.l[0] = int32_t(protocol);
  event.xclient.data.l[1] = int32_t(time);
  QueueEvent(event);
}

void QueueExpose(Window window, int32_t x, int32_t y, int32_t width, int32_t height) {
  XEvent event{};
  event.xexpose.type = Expose;
  event.xexpose.window = window;
  event.xexpose.x = x;
  event.xexpose.y = y;
  event.xexpose.width = width;
  event.xexpose.height = height;
  QueueEvent(event);
}

void PumpMessages() {
  MSG msg{};
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // A quit interns the message type first; a window's close request
      // interns its protocol first. Both orders give the same atoms once
      // both names exist.
      Atom message_type = XInternAtom(CurrentDisplay(), "WM_PROTOCOLS", False);
      Atom protocol = XInternAtom(CurrentDisplay(), "WM_DELETE_WINDOW", False);
      QueueCloseRequest(0, message_type, protocol, 0);
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace xdisplay
