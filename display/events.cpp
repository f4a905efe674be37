// The Xlib event calls: every one pumps the thread's Win32 messages first and
// then reads the display's queue.
#include <algorithm>
#include <iterator>

#include "display/display.h"
#include "display/events.h"

namespace xdisplay {
namespace {

struct MaskedType {
  int type;
  int32_t mask;
};

// The only event types a mask selects; every other type (ClientMessage
// among them) never matches XCheckMaskEvent.
constexpr MaskedType kMaskedTypes[] = {
    {KeyPress, KeyPressMask},         {KeyRelease, KeyReleaseMask}, {ButtonPress, ButtonPressMask},
    {ButtonRelease, ButtonReleaseMask}, {MotionNotify, PointerMotionMask}, {Expose, ExposureMask},
    {ConfigureNotify, StructureNotifyMask},
    {MapNotify, StructureNotifyMask | SubstructureNotifyMask},
    {UnmapNotify, StructureNotifyMask | SubstructureNotifyMask},
    {DestroyNotify, StructureNotifyMask | SubstructureNotifyMask},
};
static_assert(std::size(kMaskedTypes) == 10);

bool TypeInMask(int type, int32_t mask) {
  return std::any_of(std::begin(kMaskedTypes), std::end(kMaskedTypes),
                     [&](const MaskedType& row) { return row.type == type && (row.mask & mask) != 0; });
}

// Copies out and removes the first queued event that `matches`; the others
// keep their order.
template <typename Predicate>
Bool TakeFirst(XEvent* event, Predicate matches) {
  DisplayLockGuard lock;
  PumpMessages();
  Display* display = CurrentDisplay();
  if (!display || !event) return False;
  auto& queue = display->event_queue;
  auto found = std::find_if(queue.begin(), queue.end(), matches);
  if (found == queue.end()) return False;
  *event = *found;
  queue.erase(found);
  return True;
}

// The first queued event, removed, after pumping; false when there is none.
bool TakeFront(XEvent* event) {
  DisplayLockGuard lock;
  PumpMessages();
  Display* display = CurrentDisplay();
  if (!display || display->event_queue.empty()) return false;
  *event = display->event_queue.front();
  display->event_queue.pop_front();
  return true;
}

}  // namespace
}  // namespace xdisplay

using namespace xdisplay;

extern "C" int XPending(Display*) {
  DisplayLockGuard lock;
  PumpMessages();
  Display* display = CurrentDisplay();
  return display ? int(display->event_queue.size()) : 0;
}

// A null out record is refused before anything is taken from the queue, so
// no event is lost to it.
extern "C" int XNextEvent(Display*, XEvent* event) {
  if (!event) return BadValue;
  while (!TakeFront(event)) WaitMessage();
  return 0;
}

extern "C" int XPeekEvent(Display* display, XEvent* event) {
  if (!event) return BadValue;
  XNextEvent(display, event);
  DisplayLockGuard lock;
  if (Display* open = CurrentDisplay()) open->event_queue.push_front(*event);
  return 0;
}

extern "C" Bool XCheckTypedEvent(Display*, int event_type, XEvent* event) {
  return TakeFirst(event, [&](const XEvent& queued) { return queued.type == event_type; });
}

extern "C" Bool XCheckMaskEvent(Display*, int32_t event_mask, XEvent* event) {
  return TakeFirst(event, [&](const XEvent& queued) { return TypeInMask(queued.type, event_mask); });
}

extern "C" int XSync(Display* display, Bool discard) {
  {
    DisplayLockGuard lock;
    PumpMessages();
    if (Display* open = CurrentDisplay(); open && discard) open->event_queue.clear();
  }
  XFlush(display);
  return 0;
}
