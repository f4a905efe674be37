// XSendEvent: a program's own event, queued for one of our windows as the
// server would deliver it, with send_event set.
#include "display/display.h"
#include "display/events.h"
#include "display/keysyms.h"
#include "display/windows.h"

namespace xdisplay {
namespace {

// Input events are queued whatever a window selected, so a sent one is
// always wanted too.
constexpr int32_t kAlwaysSelected = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                                    PointerMotionMask;

Window WindowUnderPointer() {
  POINT cursor{};
  if (!GetCursorPos(&cursor)) return None;
  return TopLevelAt(cursor);
}

}  // namespace
}  // namespace xdisplay

using namespace xdisplay;

// With an empty mask the event goes to the window's creator, which is this
// program; otherwise to whoever selected one of the mask's events on it.
// Without a window under the pointer, or for an XID that names nothing, the
// call fails with 0. The root is XID 1, which is also the value of
// InputFocus: a destination of 1 is the root.
extern "C" Status XSendEvent(Display*, Window window, Bool, int32_t event_mask, XEvent* event) {
  DisplayLockGuard lock;
  if (!event || !CurrentDisplay()) return 0;
  if (window == PointerWindow) window = WindowUnderPointer();
  DrawableRecord* record = LookupDrawable(window);
  if (!record || !(record->window || record->is_root || LiveChild(window))) return 0;
  if (event_mask != NoEventMask && !((record->event_mask | kAlwaysSelected) & event_mask)) return 1;
  uint32_t serial = QueueSentEvent(*event);
  if (event->type == KeyPress || event->type == KeyRelease)
    FileSentKeyEvent(serial, event->xkey.keycode, event->xkey.state, event->type == KeyPress);
  return 1;
}
