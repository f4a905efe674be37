// The keyboard focus: a top-level window's Win32 focus. A child window asks
// for its top-level window's; key events name the top-level window.
#include "display/errors.h"
#include "display/input.h"
#include "display/window_proc.h"
#include "display/windows.h"

namespace xdisplay {
namespace {

int& RevertTo() {
  static int revert_to = RevertToParent;
  return revert_to;
}

Window& KeyboardGrab() {
  static Window grab = None;
  return grab;
}

// Focuses the window's top-level window on its own thread; false for a
// window that is not viewable.
bool FocusTopLevel(Window window) {
  Window top = TopLevelOf(window);
  DrawableRecord* record = LiveWindow(top);
  if (!record || !WindowViewable(window)) return false;
  HWND hwnd = record->window;
  RunOnWindowThread(hwnd, [hwnd] {
    SetForegroundWindow(hwnd);
    SetFocus(hwnd);
  });
  return true;
}

}  // namespace
}  // namespace xdisplay

using namespace xdisplay;

// None and PointerRoot (the root's XID here) both leave no window of ours
// with the keyboard.
extern "C" int XSetInputFocus(Display*, Window focus, int revert_to, Time) {
  DisplayLockGuard lock;
  if (focus == None || focus == PointerRoot) {
    SetFocus(nullptr);
  } else if (!AnyLiveWindow(focus)) {
    ReportError(BadWindow, focus, kSetInputFocusRequest);
    return 0;
  } else if (!FocusTopLevel(focus)) {
    ReportError(BadMatch, focus, kSetInputFocusRequest);
    return 0;
  }
  RevertTo() = revert_to;
  return 1;
}

extern "C" int XGetInputFocus(Display*, Window* focus, int* revert_to) {
  DisplayLockGuard lock;
  if (focus) *focus = WindowOfHandle(GetFocus());
  if (revert_to) *revert_to = RevertTo();
  return 1;
}

extern "C" int XGrabKeyboard(Display*, Window grab_window, Bool, int, int, Time) {
  DisplayLockGuard lock;
  if (!AnyLiveWindow(grab_window)) {
    ReportError(BadWindow, grab_window, kGrabKeyboardRequest);
    return GrabNotViewable;
  }
  if (KeyboardGrab() != None && KeyboardGrab() != grab_window) return AlreadyGrabbed;
  if (!FocusTopLevel(grab_window)) return GrabNotViewable;
  KeyboardGrab() = grab_window;
  return GrabSuccess;
}

extern "C" int XUngrabKeyboard(Display*, Time) {
  DisplayLockGuard lock;
  KeyboardGrab() = None;
  return 1;
}
