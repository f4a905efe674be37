#include "display/window_proc_input.h"

#include "display/events.h"
#include "display/input.h"
#include "display/keysyms.h"
#include "display/windows.h"

namespace xdisplay {
namespace {

// Mouse messages carry their point as two signed 16-bit words.
POINT PointOf(LPARAM lParam) { return POINT{int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))}; }

// The fields key, button and motion events share (their records have one
// layout up to the keycode, button or hint). The root position is left 0;
// button and motion handlers fill it in, key and wheel events keep it 0.
XEvent InputEvent(int type, Window xid, POINT client) {
  XEvent event{};
  event.xbutton.type = type;
  event.xbutton.window = xid;
  event.xbutton.root = 1;
  event.xbutton.x = client.x;
  event.xbutton.y = client.y;
  event.xbutton.state = ModifierState();
  event.xbutton.time = GetTickCount();
  event.xbutton.same_screen = 1;
  return event;
}

void SetRootPosition(HWND hwnd, POINT client, XEvent& event) {
  POINT screen = client;
  ClientToScreen(hwnd, &screen);
  event.xbutton.x_root = screen.x;
  event.xbutton.y_root = screen.y;
}

unsigned int ButtonOf(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      return Button1;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      return Button2;
    default:
      return Button3;
  }
}

// A pointer event goes to the child window under the pointer that asked
// for it, in that window's coordinates; the root position stays the
// top-level window's.
bool RouteToChild(XEvent& event, int32_t mask) {
  DrawableRecord* top = LookupDrawable(event.xbutton.window);
  if (!top || top->window_state.children.empty()) return true;
  POINT point{event.xbutton.x, event.xbutton.y};
  Window subwindow = None;
  Window receiver = RouteInput(event.xbutton.window, mask, point, &subwindow);
  if (receiver == None) return false;
  event.xbutton.window = receiver;
  event.xbutton.subwindow = subwindow;
  event.xbutton.x = point.x;
  event.xbutton.y = point.y;
  return true;
}

void QueueButton(HWND hwnd, Window xid, int type, UINT message, LPARAM lParam) {
  POINT client = PointOf(lParam);
  XEvent event = InputEvent(type, xid, client);
  SetRootPosition(hwnd, client, event);
  event.xbutton.button = ButtonOf(message);
  if (RouteToChild(event, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask)) QueueEvent(event);
}

}  // namespace

LRESULT OnKey(HWND hwnd, Window xid, UINT message, WPARAM wParam, LPARAM lParam) {
  std::optional<KeySym> keysym = TranslateVirtualKey(wParam, lParam);
  if (!keysym) return DefWindowProcW(hwnd, message, wParam, lParam);
  bool press = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  POINT cursor{};
  GetCursorPos(&cursor);
  ScreenToClient(hwnd, &cursor);
  XEvent event = InputEvent(press ? KeyPress : KeyRelease, xid, cursor);
  event.xkey.keycode = unsigned(wParam);
  // As from a focused top-level window in X: to the child under the pointer
  // that asked for keys.
  if (!RouteToChild(event, press ? KeyPressMask : KeyReleaseMask)) return 0;
  uint32_t serial = QueueEvent(event);
  FileKeyEvent(serial, UINT(wParam), lParam, *keysym, press);
  return 0;
}

void OnMouseMove(HWND hwnd, Window xid, LPARAM lParam) {
  POINT client = PointOf(lParam);
  TrackPointerCrossing(hwnd, xid, client);
  XEvent event = InputEvent(MotionNotify, xid, client);
  SetRootPosition(hwnd, client, event);
  event.xmotion.is_hint = 0;
  if (RouteToChild(event, PointerMotionMask)) QueueEvent(event);
}

// The capture keeps the release coming when the pointer leaves the window.
void OnButtonDown(HWND hwnd, Window xid, UINT message, LPARAM lParam) {
  SetCapture(hwnd);
  QueueButton(hwnd, xid, ButtonPress, message, lParam);
}

// wParam holds the buttons still down after this release.
void OnButtonUp(HWND hwnd, Window xid, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!(wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) && !PointerGrabbed()) ReleaseCapture();
  QueueButton(hwnd, xid, ButtonRelease, message, lParam);
}

// One press and release of button 4 (away from the user) or 5 per notch;
// a step finer than a notch, as a high-resolution wheel sends, still counts
// as one.
void OnMouseWheel(HWND hwnd, Window xid, WPARAM wParam, LPARAM lParam) {
  int16_t delta = int16_t(HIWORD(wParam));
  POINT client = PointOf(lParam);  // screen coordinates until converted
  ScreenToClient(hwnd, &client);
  uint16_t magnitude = uint16_t(delta < 0 ? -int32_t(delta) : int32_t(delta));
  int notches = magnitude > 239 ? magnitude / WHEEL_DELTA : 1;
  unsigned int button = delta > 0 ? Button4 : Button5;
  for (int notch = 0; notch < notches; ++notch) {
    for (int type : {ButtonPress, ButtonRelease}) {
      XEvent event = InputEvent(type, xid, client);
      event.xbutton.button = button;
      if (RouteToChild(event, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask)) QueueEvent(event);
    }
  }
}

}  // namespace xdisplay
