// The pointer: its position, warping it, and pointer grabs through the
// Win32 capture.
#include "display/errors.h"
#include "display/events.h"
#include "display/input.h"
#include "display/window_proc.h"
#include "display/windows.h"

namespace xdisplay {
namespace {

Window& PointerGrab() {
  static Window grab = None;
  return grab;
}

// The screen position of a window's inside: the root's is the screen's.
bool WindowOrigin(Window window, POINT& origin) {
  origin = POINT{0, 0};
  if (window == RootWindow(CurrentDisplay(), 0)) return true;
  Window top = TopLevelOf(window);
  DrawableRecord* record = LiveWindow(top);
  if (!record) return false;
  ClientToScreen(record->window, &origin);
  if (top != window) {
    POINT inside = ChildOrigin(window);
    origin.x += inside.x;
    origin.y += inside.y;
  }
  return true;
}

}  // namespace

bool PointerGrabbed() { return PointerGrab() != None; }

}  // namespace xdisplay

using namespace xdisplay;

// `child` is the top-level window under the pointer when asked about the
// root, else the child of `window` the pointer is in, or None.
extern "C" Bool XQueryPointer(Display*, Window window, Window* root, Window* child, int* root_x, int* root_y,
                              int* win_x, int* win_y, unsigned int* mask) {
  DisplayLockGuard lock;
  POINT origin;
  if (!WindowOrigin(window, origin)) {
    ReportError(BadWindow, window, kQueryPointerRequest);
    return False;
  }
  POINT cursor{};
  GetCursorPos(&cursor);
  Window inside = None;
  if (window == RootWindow(CurrentDisplay(), 0)) {
    inside = TopLevelAt(cursor);
  } else if (TopLevelOf(window) == window && TopLevelAt(cursor) == window) {
    POINT point{cursor.x - origin.x, cursor.y - origin.y};
    Window deepest = ChildAt(window, point);
    if (deepest != window) inside = deepest;
  }
  if (root) *root = RootWindow(CurrentDisplay(), 0);
  if (child) *child = inside;
  if (root_x) *root_x = cursor.x;
  if (root_y) *root_y = cursor.y;
  if (win_x) *win_x = cursor.x - origin.x;
  if (win_y) *win_y = cursor.y - origin.y;
  if (mask) *mask = ModifierState();
  return True;
}

// With a source window, only a pointer inside that rectangle of it moves
// (a width or height of 0 reaches to the window's edge).
extern "C" int XWarpPointer(Display*, Window src_w, Window dest_w, int src_x, int src_y, unsigned int src_width,
                            unsigned int src_height, int dest_x, int dest_y) {
  DisplayLockGuard lock;
  POINT cursor{};
  GetCursorPos(&cursor);
  if (src_w != None) {
    POINT origin;
    DrawableRecord* record = LookupDrawable(src_w);
    if (!record || !WindowOrigin(src_w, origin)) {
      ReportError(BadWindow, src_w, kWarpPointerRequest);
      return 0;
    }
    int64_t right = src_width ? int64_t(src_x) + src_width : record->width;
    int64_t bottom = src_height ? int64_t(src_y) + src_height : record->height;
    int64_t x = cursor.x - origin.x, y = cursor.y - origin.y;
    if (x < src_x || y < src_y || x >= right || y >= bottom) return 1;
  }
  POINT target{cursor.x + dest_x, cursor.y + dest_y};
  if (dest_w != None) {
    POINT origin;
    if (!WindowOrigin(dest_w, origin)) {
      ReportError(BadWindow, dest_w, kWarpPointerRequest);
      return 0;
    }
    target = POINT{origin.x + dest_x, origin.y + dest_y};
  }
  SetCursorPos(target.x, target.y);
  return 1;
}

// The grab is the Win32 capture of the window's top-level window: pointer
// events keep coming to it wherever the pointer goes, until the ungrab.
extern "C" int XGrabPointer(Display*, Window grab_window, Bool, unsigned int, int, int, Window, Cursor, Time) {
  DisplayLockGuard lock;
  if (!AnyLiveWindow(grab_window)) {
    ReportError(BadWindow, grab_window, kGrabPointerRequest);
    return GrabNotViewable;
  }
  if (PointerGrab() != None && PointerGrab() != grab_window) return AlreadyGrabbed;
  DrawableRecord* top = LiveWindow(TopLevelOf(grab_window));
  if (!top || !WindowViewable(grab_window)) return GrabNotViewable;
  PointerGrab() = grab_window;
  HWND hwnd = top->window;
  RunOnWindowThread(hwnd, [hwnd] { SetCapture(hwnd); });
  return GrabSuccess;
}

extern "C" int XUngrabPointer(Display*, Time) {
  DisplayLockGuard lock;
  Window grab = PointerGrab();
  PointerGrab() = None;
  if (DrawableRecord* top = LiveWindow(TopLevelOf(grab)))
    RunOnWindowThread(top->window, [] { ReleaseCapture(); });
  return 1;
}

// Events are never frozen, so there is nothing to release.
extern "C" int XAllowEvents(Display*, int, Time) { return 1; }
