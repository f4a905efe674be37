// The Xlib event calls: every one pumps the thread's Win32 messages first and
// then reads the display's queue. As in Xlib, a call that would block on an
// empty queue, that finds no event it looks for, or that asks for the queue
// after a flush first shows what was drawn (ShowMappedWindows, no request).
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

// The event types a mask selects; every other type (ClientMessage among
// them) never matches the mask calls.
constexpr MaskedType kMaskedTypes[] = {
    {KeyPress, KeyPressMask},
    {KeyRelease, KeyReleaseMask},
    {ButtonPress, ButtonPressMask},
    {ButtonRelease, ButtonReleaseMask},
    {MotionNotify, PointerMotionMask},
    {EnterNotify, EnterWindowMask},
    {LeaveNotify, LeaveWindowMask},
    {FocusIn, FocusChangeMask},
    {FocusOut, FocusChangeMask},
    {KeymapNotify, KeymapStateMask},
    {Expose, ExposureMask},
    {VisibilityNotify, VisibilityChangeMask},
    {DestroyNotify, StructureNotifyMask | SubstructureNotifyMask},
    {UnmapNotify, StructureNotifyMask | SubstructureNotifyMask},
    {MapNotify, StructureNotifyMask | SubstructureNotifyMask},
    {ConfigureNotify, StructureNotifyMask},
    {PropertyNotify, PropertyChangeMask},
};
static_assert(std::size(kMaskedTypes) == 17);

bool TypeInMask(int type, int32_t mask) {
  return std::any_of(std::begin(kMaskedTypes), std::end(kMaskedTypes),
                     [&](const MaskedType& row) { return row.type == type && (row.mask & mask) != 0; });
}

enum class Take { kRemove, kKeep };

// Pumps, then copies out the first queued event that `matches` (removed
// unless kept; the others keep their order). When none matches and
// `flush_when_none`, flushes and pumps once more before giving up.
template <typename Predicate>
bool FindEvent(XEvent* event, Predicate matches, Take take, bool flush_when_none) {
  DisplayLockGuard lock;
  for (int attempt = 0; attempt < 2; ++attempt) {
    PumpMessages();
    if (Display* display = CurrentDisplay()) {
      auto& queue = display->event_queue;
      auto found = std::find_if(queue.begin(), queue.end(), matches);
      if (found != queue.end()) {
        *event = *found;
        if (take == Take::kRemove) queue.erase(found);
        return true;
      }
    }
    if (!flush_when_none) return false;
    ShowMappedWindows();
  }
  return false;
}

// The blocking calls: flush before every wait, wait for a new Win32 message
// with the lock released, look again.
template <typename Predicate>
void WaitForEvent(XEvent* event, Predicate matches, Take take) {
  EventWaiter waiter;
  while (!FindEvent(event, matches, take, true)) WaitMessage();
}

// The non-blocking calls: search, and when nothing matched, flush.
template <typename Predicate>
Bool CheckForEvent(XEvent* event, Predicate matches) {
  if (!event) return False;
  return FindEvent(event, matches, Take::kRemove, true) ? True : False;
}

bool AnyEvent(const XEvent&) { return true; }

using IfPredicate = Bool (*)(Display*, XEvent*, XPointer);

// The program's predicate as the queue's search asks it.
auto Asking(Display* display, IfPredicate predicate, XPointer arg) {
  return [=](XEvent& queued) { return predicate(display, &queued, arg) != 0; };
}

// An event of one of the mask's types for the window.
auto ForWindow(Window window, int32_t event_mask) {
  return [=](const XEvent& queued) { return queued.xany.window == window && TypeInMask(queued.type, event_mask); };
}

}  // namespace
}  // namespace xdisplay

using namespace xdisplay;

extern "C" int XEventsQueued(Display*, int mode) {
  DisplayLockGuard lock;
  Display* display = CurrentDisplay();
  size_t queued = display ? display->event_queue.size() : 0;
  if (queued > 0 || mode == QueuedAlready) return int(queued);
  if (mode == QueuedAfterFlush) ShowMappedWindows();
  PumpMessages();
  display = CurrentDisplay();
  return display ? int(display->event_queue.size()) : 0;
}

extern "C" int XPending(Display*) {
  DisplayLockGuard lock;
  ShowMappedWindows();
  PumpMessages();
  Display* display = CurrentDisplay();
  return display ? int(display->event_queue.size()) : 0;
}

// A null out record is refused before anything is taken from the queue, so
// no event is lost to it.
extern "C" int XNextEvent(Display*, XEvent* event) {
  if (!event) return BadValue;
  WaitForEvent(event, AnyEvent, Take::kRemove);
  return 0;
}

// The event stays at the front with its serial: the next XNextEvent returns
// the same one.
extern "C" int XPeekEvent(Display*, XEvent* event) {
  if (!event) return BadValue;
  WaitForEvent(event, AnyEvent, Take::kKeep);
  return 0;
}

extern "C" int XWindowEvent(Display*, Window window, int32_t event_mask, XEvent* event) {
  if (!event) return BadValue;
  WaitForEvent(event, ForWindow(window, event_mask), Take::kRemove);
  return 0;
}

extern "C" Bool XCheckWindowEvent(Display*, Window window, int32_t event_mask, XEvent* event) {
  return CheckForEvent(event, ForWindow(window, event_mask));
}

extern "C" int XMaskEvent(Display*, int32_t event_mask, XEvent* event) {
  if (!event) return BadValue;
  WaitForEvent(event, [&](const XEvent& queued) { return TypeInMask(queued.type, event_mask); }, Take::kRemove);
  return 0;
}

extern "C" Bool XCheckMaskEvent(Display*, int32_t event_mask, XEvent* event) {
  return CheckForEvent(event, [&](const XEvent& queued) { return TypeInMask(queued.type, event_mask); });
}

extern "C" Bool XCheckTypedEvent(Display*, int event_type, XEvent* event) {
  return CheckForEvent(event, [&](const XEvent& queued) { return queued.type == event_type; });
}

extern "C" Bool XCheckTypedWindowEvent(Display*, Window window, int event_type, XEvent* event) {
  return CheckForEvent(
      event, [&](const XEvent& queued) { return queued.xany.window == window && queued.type == event_type; });
}

// The predicate sees each queued event in order, under the display lock, as
// Xlib calls it with the display locked; it must not call the library.
extern "C" int XIfEvent(Display* display, XEvent* event, IfPredicate predicate, XPointer arg) {
  if (!event || !predicate) return BadValue;
  WaitForEvent(event, Asking(display, predicate, arg), Take::kRemove);
  return 0;
}

extern "C" Bool XCheckIfEvent(Display* display, XEvent* event, IfPredicate predicate, XPointer arg) {
  if (!predicate) return False;
  return CheckForEvent(event, Asking(display, predicate, arg));
}

extern "C" int XPeekIfEvent(Display* display, XEvent* event, IfPredicate predicate, XPointer arg) {
  if (!event || !predicate) return BadValue;
  WaitForEvent(event, Asking(display, predicate, arg), Take::kKeep);
  return 0;
}

extern "C" int XPutBackEvent(Display*, XEvent* event) {
  DisplayLockGuard lock;
  Display* display = CurrentDisplay();
  if (!display || !event) return 0;
  display->event_queue.push_front(*event);
  return 0;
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
