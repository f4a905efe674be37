// Placing, sizing, raising and querying X windows. The X size is the client
// area; the X position of a top-level window is the outer frame's top-left
// corner on the screen, that of a child its border's corner in its parent.
#include <cstring>

#include "display/display.h"
#include "display/window_proc.h"
#include "display/windows.h"

namespace xdisplay {
namespace {

DWORD StyleOf(HWND hwnd) { return DWORD(GetWindowLongPtrW(hwnd, GWL_STYLE)); }

// What XCreateWindow and XChangeWindowAttributes set. A top-level window has
// the window frame in place of a border.
void FillWindowAttributes(const DrawableRecord& record, XWindowAttributes& attributes) {
  const WindowState& state = record.window_state;
  if (IsChild(record)) {
    attributes.x = state.x;
    attributes.y = state.y;
    attributes.border_width = int(state.border_width);
    if (state.destroyed)
      attributes.map_state = IsUnmapped;
    else if (record.mapped && !WindowViewable(state.parent))
      attributes.map_state = IsUnviewable;
  }
  attributes.bit_gravity = state.bit_gravity;
  attributes.win_gravity = state.win_gravity;
  attributes.backing_store = state.backing_store;
  attributes.save_under = state.save_under;
  attributes.colormap = state.colormap;
  attributes.do_not_propagate_mask = state.do_not_propagate_mask;
  attributes.override_redirect = state.override_redirect;
}

}  // namespace
}  // namespace xdisplay

using namespace xdisplay;

extern "C" int XMoveWindow(Display*, Window window, int x, int y) {
  DisplayLockGuard lock;
  if (DrawableRecord* child = LiveChild(window)) {
    MoveResizeChild(window, x, y, child->width, child->height);
    return 1;
  }
  if (DrawableRecord* record = LiveWindow(window))
    SetWindowPosOnOwner(record->window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  return 1;
}

extern "C" int XResizeWindow(Display*, Window window, unsigned int width, unsigned int height) {
  DisplayLockGuard lock;
  if (DrawableRecord* child = LiveChild(window)) {
    MoveResizeChild(window, child->window_state.x, child->window_state.y, int32_t(width), int32_t(height));
    return 1;
  }
  DrawableRecord* record = LiveWindow(window);
  if (!record) return 0;
  SIZE outer = OuterWindowSize(StyleOf(record->window), int32_t(width), int32_t(height));
  // The WM_SIZE this sends has already resized the backing store when the
  // client size changed; the call below is then a no-op. When Win32 clamps
  // the size it makes the backing store the size asked for all the same.
  SetWindowPosOnOwner(record->window, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER);
  ResizeBackingStore(*record, int32_t(width), int32_t(height));
  return 1;
}

extern "C" int XMoveResizeWindow(Display* display, Window window, int x, int y, unsigned int width,
                                 unsigned int height) {
  {
    DisplayLockGuard lock;
    if (LiveChild(window)) {
      MoveResizeChild(window, x, y, int32_t(width), int32_t(height));
      return 1;
    }
  }
  XMoveWindow(display, window, x, y);
  return XResizeWindow(display, window, width, height);
}

extern "C" int XRaiseWindow(Display*, Window window) {
  DisplayLockGuard lock;
  if (LiveChild(window)) {
    RestackChild(window, true);
    return 1;
  }
  if (DrawableRecord* record = LiveWindow(window)) {
    SetWindowPosOnOwner(record->window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindowOnOwner(record->window);
  }
  return 1;
}

extern "C" Status XGetWindowAttributes(Display*, Window window, XWindowAttributes* attributes) {
  DisplayLockGuard lock;
  DrawableRecord* record = LookupDrawable(window);
  if (!record || !attributes) return 0;
  std::memset(attributes, 0, sizeof(*attributes));
  attributes->width = record->width;
  attributes->height = record->height;
  attributes->depth = int(record->depth);
  attributes->visual = reinterpret_cast<Visual*>(CurrentDisplay());
  attributes->root = 1;
  attributes->c_class = 4;
  attributes->colormap = 1;
  attributes->map_state = record->mapped ? IsViewable : IsUnmapped;
  attributes->all_event_masks = record->event_mask;
  attributes->your_event_mask = record->event_mask;
  attributes->screen = XDefaultScreenOfDisplay(CurrentDisplay());
  RECT frame{};
  if (record->window && GetWindowRect(record->window, &frame)) {
    attributes->x = frame.left;
    attributes->y = frame.top;
  }
  if (record->is_window) FillWindowAttributes(*record, *attributes);
  return 1;
}

extern "C" Status XGetGeometry(Display*, Drawable drawable, Window* root, int* x, int* y, unsigned int* width,
                               unsigned int* height, unsigned int* border_width, unsigned int* depth) {
  DisplayLockGuard lock;
  DrawableRecord* record = LookupDrawable(drawable);
  if (!record) return 0;
  bool child = IsChild(*record);
  if (root) *root = 1;
  if (x) *x = child ? record->window_state.x : 0;
  if (y) *y = child ? record->window_state.y : 0;
  if (width) *width = unsigned(record->width);
  if (height) *height = unsigned(record->height);
  if (border_width) *border_width = child ? record->window_state.border_width : 0;
  if (depth) *depth = record->depth;
  return 1;
}
