// The event queue's internal side: queuing, the message pump and the input
// state that key, button and motion events carry.
#pragma once

#include <cstddef>
#include <cstdint>

#include "X11/Xlib.h"

namespace xdisplay {

// Every event record is the size of the classic union with 32-bit longs:
// 24 words, whichever member is filled.
static_assert(sizeof(XEvent) == 24 * sizeof(int32_t));
static_assert(sizeof(Window) == 4 && sizeof(Time) == 4 && sizeof(Atom) == 4);
static_assert(offsetof(XAnyEvent, display) == 16 && offsetof(XAnyEvent, window) == 24);
static_assert(offsetof(XKeyEvent, keycode) == 60 && sizeof(XKeyEvent) == 72);
static_assert(offsetof(XButtonEvent, button) == offsetof(XKeyEvent, keycode));
static_assert(offsetof(XMotionEvent, is_hint) == offsetof(XKeyEvent, keycode));
static_assert(offsetof(XExposeEvent, count) == 44);
static_assert(offsetof(XConfigureEvent, override_redirect) == 56);
static_assert(offsetof(XClientMessageEvent, data) == 36 && sizeof(XClientMessageEvent::data) == 20);

// The display's queue stays in serial order, oldest first: events are only
// appended with new serials, taken out anywhere, and put back only at the
// front (XPutBackEvent, which programs give the event they just took). The
// key store relies on it.
//
// Takes the next serial (the counter is process-wide and never reset), fills
// serial, send_event and display, and appends a copy to the current display's
// queue; without an open display the event is dropped. Returns the serial.
// Called with DisplayLock held, or from the window procedure.
uint32_t QueueEvent(XEvent event);
// The same for an event a program sent: send_event is True.
uint32_t QueueSentEvent(XEvent event);

// Marks the calling thread, for its scope, as one that waits for events: an
// event another thread queues wakes it with a thread message.
class EventWaiter {
 public:
  EventWaiter();
  ~EventWaiter();
  EventWaiter(const EventWaiter&) = delete;
  EventWaiter& operator=(const EventWaiter&) = delete;
};

// Drains the calling thread's Win32 message queue through the window
// procedure; WM_QUIT becomes the close ClientMessage. DisplayLock held.
void PumpMessages();

// ShiftMask, LockMask, ControlMask, Mod1Mask and Button1Mask to Button3Mask
// as GetKeyState reports them now. Takes no lock.
unsigned int ModifierState();

// Queues the window-manager close request for `window` (0 for a quit
// message): a ClientMessage of `message_type` (the WM_PROTOCOLS atom), format
// 32, with `protocol` as its first data word and `time` as its second.
void QueueCloseRequest(Window window, Atom message_type, Atom protocol, Time time);
// Queues an Expose of the area, the last of its series (count 0).
void QueueExpose(Window window, int32_t x, int32_t y, int32_t width, int32_t height);

}  // namespace xdisplay
