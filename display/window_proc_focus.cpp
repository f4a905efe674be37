// The window procedure's focus, crossing and visibility events. Unlike the
// input events of the key and button messages, each is queued only for a
// window whose mask selected it, as a server sends them.
#include <map>

#include "display/events.h"
#include "display/window_proc_input.h"
#include "display/windows.h"

namespace xdisplay {
namespace {

bool Selected(Window window, int32_t mask) {
  DrawableRecord* record = LookupDrawable(window);
  return record && (record->event_mask & mask);
}

// The keys down now, one bit per keycode (the virtual-key code).
void FillKeyVector(char (&keys)[32]) {
  BYTE state[256] = {};
  if (!GetKeyboardState(state)) return;
  for (int key = 0; key < 256; ++key)
    if (state[key] & 0x80) keys[key / 8] = char(keys[key / 8] | (1 << (key % 8)));
}

// The last visibility each window was told, by XID.
std::map<Window, int>& ToldVisibility() {
  static std::map<Window, int> told;
  return told;
}

void QueueVisibility(Window xid, int state) {
  int& told = ToldVisibility()[xid];
  if (told == state + 1) return;
  told = state + 1;
  if (!Selected(xid, VisibilityChangeMask)) return;
  XEvent event{};
  event.xvisibility.type = VisibilityNotify;
  event.xvisibility.window = xid;
  event.xvisibility.state = state;
  QueueEvent(event);
}

// The deepest window the pointer is in, as the last motion found it.
Window& WindowUnderPointer() {
  static Window window = None;
  return window;
}

bool IsAncestor(Window ancestor, Window window) {
  for (int depth = 0; depth < 1000 && window != None; ++depth) {
    DrawableRecord* record = LookupDrawable(window);
    if (!record || !IsChild(*record)) return false;
    window = record->window_state.parent;
    if (window == ancestor) return true;
  }
  return false;
}

void QueueCrossing(int type, Window window, int detail, HWND hwnd, POINT client) {
  if (!Selected(window, type == EnterNotify ? EnterWindowMask : LeaveWindowMask)) return;
  XEvent event{};
  event.xcrossing.type = type;
  event.xcrossing.window = window;
  event.xcrossing.root = 1;
  POINT screen = client;
  ClientToScreen(hwnd, &screen);
  // The window left may lie in another top-level window than the motion.
  POINT origin = ChildOrigin(window);
  if (DrawableRecord* top = LiveWindow(TopLevelOf(window))) ClientToScreen(top->window, &origin);
  event.xcrossing.x = screen.x - origin.x;
  event.xcrossing.y = screen.y - origin.y;
  event.xcrossing.x_root = screen.x;
  event.xcrossing.y_root = screen.y;
  event.xcrossing.time = GetTickCount();
  event.xcrossing.mode = NotifyNormal;
  event.xcrossing.detail = detail;
  event.xcrossing.same_screen = True;
  event.xcrossing.focus = GetFocus() == hwnd;
  event.xcrossing.state = ModifierState();
  QueueEvent(event);
}

}  // namespace

void OnFocusChange(Window xid, bool focused) {
  if (Selected(xid, FocusChangeMask)) {
    XEvent event{};
    event.xfocus.type = focused ? FocusIn : FocusOut;
    event.xfocus.window = xid;
    event.xfocus.mode = NotifyNormal;
    event.xfocus.detail = NotifyNonlinear;
    QueueEvent(event);
  }
  if (focused && Selected(xid, KeymapStateMask)) {
    XEvent event{};
    event.xkeymap.type = KeymapNotify;
    event.xkeymap.window = xid;
    FillKeyVector(event.xkeymap.key_vector);
    QueueEvent(event);
  }
}

void OnShowWindow(Window xid, bool shown) {
  if (shown)
    QueueVisibility(xid, VisibilityUnobscured);
  else
    ToldVisibility().erase(xid);
}

void OnSizeVisibility(Window xid, WPARAM size_type) {
  if (size_type == SIZE_MINIMIZED)
    QueueVisibility(xid, VisibilityFullyObscured);
  else if (ToldVisibility().count(xid))
    QueueVisibility(xid, VisibilityUnobscured);
}

// Moving from a window into one of its children leaves the parent towards an
// inferior; the way back is the reverse; any other move is nonlinear.
void TrackPointerCrossing(HWND hwnd, Window top, POINT client) {
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, hwnd, 0};
  TrackMouseEvent(&track);
  POINT point = client;
  Window now = LookupDrawable(top) ? ChildAt(top, point) : top;
  Window before = WindowUnderPointer();
  if (now == before) return;
  WindowUnderPointer() = now;
  int leave_detail = NotifyNonlinear, enter_detail = NotifyNonlinear;
  if (IsAncestor(before, now)) {
    leave_detail = NotifyInferior;
    enter_detail = NotifyAncestor;
  } else if (IsAncestor(now, before)) {
    leave_detail = NotifyAncestor;
    enter_detail = NotifyInferior;
  }
  if (before != None) QueueCrossing(LeaveNotify, before, leave_detail, hwnd, client);
  QueueCrossing(EnterNotify, now, enter_detail, hwnd, client);
}

// The pointer went off the top-level window to no window of the program's:
// a move into another of its windows has already told the crossing.
void OnPointerLeft(HWND hwnd, Window top) {
  Window left = WindowUnderPointer();
  if (left == None || TopLevelOf(left) != top) return;
  WindowUnderPointer() = None;
  POINT client{};
  GetCursorPos(&client);
  ScreenToClient(hwnd, &client);
  QueueCrossing(LeaveNotify, left, NotifyNonlinear, hwnd, client);
}

void ForgetWindowPointerState(Window xid) {
  if (WindowUnderPointer() == xid) WindowUnderPointer() = None;
  ToldVisibility().erase(xid);
}

}  // namespace xdisplay
