// XCreateWindow and the window attributes: what a program sets with
// XSetWindowAttributes and a value mask of CW* bits.
#include "display/windows.h"

namespace xdisplay {
namespace {

// Every attribute but the override-redirect flag, which decides the kind of
// Win32 window and so is taken at creation only.
void ApplyAttributes(Window window, DrawableRecord& record, uint32_t mask, const XSetWindowAttributes& values) {
  WindowState& state = record.window_state;
  if (mask & CWBackPixel) record.background_pixel = values.background_pixel;
  if (mask & CWBorderPixel) state.border_pixel = values.border_pixel;
  if (mask & CWBitGravity) state.bit_gravity = values.bit_gravity;
  if (mask & CWWinGravity) state.win_gravity = values.win_gravity;
  if (mask & CWBackingStore) state.backing_store = values.backing_store;
  if (mask & CWSaveUnder) state.save_under = values.save_under != 0;
  if (mask & CWEventMask) record.event_mask = values.event_mask;
  if (mask & CWDontPropagate) state.do_not_propagate_mask = values.do_not_propagate_mask;
  if (mask & CWColormap) state.colormap = values.colormap;
  if (mask & CWCursor) DefineWindowCursor(window, values.cursor);
}

}  // namespace
}  // namespace xdisplay

using namespace xdisplay;

// A parent that is a window makes a child; the root, or an XID that names
// no window, a top-level window. Depth, class and visual are those of the
// screen's single visual whatever is asked; an input-only window is made
// like any other.
extern "C" Window XCreateWindow(Display* display, Window parent, int x, int y, unsigned int width,
                                unsigned int height, unsigned int border_width, int, unsigned int, Visual*,
                                uint32_t valuemask, XSetWindowAttributes* attributes) {
  DisplayLockGuard lock;
  if (!display) XOpenDisplay(nullptr);
  XSetWindowAttributes values{};
  if (attributes)
    values = *attributes;
  else
    valuemask = 0;
  WindowRequest request;
  request.x = x;
  request.y = y;
  request.width = int32_t(width);
  request.height = int32_t(height);
  request.border_width = border_width;
  request.border_pixel = (valuemask & CWBorderPixel) ? values.border_pixel : 0;
  request.background = (valuemask & CWBackPixel) ? values.background_pixel : 0;
  request.override_redirect = (valuemask & CWOverrideRedirect) && values.override_redirect;
  Window window = CreateXWindow(parent, request);
  if (DrawableRecord* record = LookupDrawable(window); record && window)
    ApplyAttributes(window, *record, valuemask, values);
  return window;
}

extern "C" int XChangeWindowAttributes(Display*, Window window, uint32_t valuemask,
                                       XSetWindowAttributes* attributes) {
  DisplayLockGuard lock;
  DrawableRecord* record = AnyLiveWindow(window);
  if (!record || !attributes) return 1;
  ApplyAttributes(window, *record, valuemask, *attributes);
  if (valuemask & CWOverrideRedirect) record->window_state.override_redirect = attributes->override_redirect != 0;
  if ((valuemask & CWBorderPixel) && IsChild(*record) && WindowViewable(window))
    if (DrawableRecord* top = LiveWindow(TopLevelOf(window))) ShowTopLevel(*top);
  return 1;
}

extern "C" int XSetWindowBorder(Display* display, Window window, uint32_t border_pixel) {
  XSetWindowAttributes values{};
  values.border_pixel = border_pixel;
  return XChangeWindowAttributes(display, window, CWBorderPixel, &values);
}

// A top-level window's border is its frame, which keeps its width.
extern "C" int XSetWindowBorderWidth(Display*, Window window, unsigned int width) {
  DisplayLockGuard lock;
  DrawableRecord* record = LiveChild(window);
  if (!record || record->window_state.border_width == width) return 1;
  bool viewable = WindowViewable(window);
  record->window_state.border_width = width;
  QueueConfigureNotify(window);
  if (viewable)
    if (DrawableRecord* top = LiveWindow(TopLevelOf(window))) ShowTopLevel(*top);
  return 1;
}
