// Configuring and stacking windows, mapping and unmapping them in groups,
// and the window-manager calls that iconify, withdraw and reparent.
#include "display/window_proc.h"
#include "display/windows.h"

namespace xdisplay {
namespace {

// One SetWindowPos for every change asked, so the program hears one
// ConfigureNotify; the backing store then takes the size asked for, as
// XResizeWindow gives it.
void ConfigureTopLevel(DrawableRecord& record, unsigned int mask, const XWindowChanges& changes) {
  RECT frame{};
  GetWindowRect(record.window, &frame);
  int32_t width = (mask & CWWidth) ? changes.width : record.width;
  int32_t height = (mask & CWHeight) ? changes.height : record.height;
  bool resize = (mask & (CWWidth | CWHeight)) && width > 0 && height > 0;
  bool move = mask & (CWX | CWY);
  if (!resize && !move) return;
  SIZE outer = OuterWindowSize(DWORD(GetWindowLongPtrW(record.window, GWL_STYLE)), width, height);
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (resize ? 0 : SWP_NOSIZE) | (move ? 0 : SWP_NOMOVE);
  SetWindowPosOnOwner(record.window, nullptr, (mask & CWX) ? changes.x : frame.left,
                      (mask & CWY) ? changes.y : frame.top, outer.cx, outer.cy, flags);
  if (resize) ResizeBackingStore(record, width, height);
}

void ConfigureChild(Window window, DrawableRecord& record, unsigned int mask, const XWindowChanges& changes) {
  const WindowState& state = record.window_state;
  if (mask & CWBorderWidth) XSetWindowBorderWidth(CurrentDisplay(), window, unsigned(changes.border_width));
  int32_t width = (mask & CWWidth) && changes.width > 0 ? changes.width : record.width;
  int32_t height = (mask & CWHeight) && changes.height > 0 ? changes.height : record.height;
  MoveResizeChild(window, (mask & CWX) ? changes.x : state.x, (mask & CWY) ? changes.y : state.y, width, height);
}

// TopIf and BottomIf depend on what covers what; they are taken as Above
// and Below.
bool StacksOnTop(int stack_mode) { return stack_mode != Below && stack_mode != BottomIf; }

// A copy, since mapping, unmapping or destroying a child changes the list.
std::vector<Window> ChildrenOf(Window window) {
  DrawableRecord* record = AnyLiveWindow(window);
  return record ? record->window_state.children : std::vector<Window>{};
}

}  // namespace
}  // namespace xdisplay

using namespace xdisplay;

extern "C" int XConfigureWindow(Display* display, Window window, unsigned int value_mask, XWindowChanges* changes) {
  DisplayLockGuard lock;
  if (!changes) return 1;
  if (DrawableRecord* child = LiveChild(window)) {
    ConfigureChild(window, *child, value_mask, *changes);
    if (value_mask & CWStackMode) RestackChild(window, StacksOnTop(changes->stack_mode));
    return 1;
  }
  DrawableRecord* record = LiveWindow(window);
  if (!record) return 1;
  ConfigureTopLevel(*record, value_mask, *changes);
  if (value_mask & CWStackMode)
    StacksOnTop(changes->stack_mode) ? XRaiseWindow(display, window) : XLowerWindow(display, window);
  return 1;
}

extern "C" int XMapRaised(Display* display, Window window) {
  XRaiseWindow(display, window);
  return XMapWindow(display, window);
}

// Top of the stack first, as a server maps them.
extern "C" int XMapSubwindows(Display* display, Window window) {
  DisplayLockGuard lock;
  std::vector<Window> children = ChildrenOf(window);
  for (auto it = children.rbegin(); it != children.rend(); ++it) XMapWindow(display, *it);
  return 1;
}

extern "C" int XUnmapSubwindows(Display* display, Window window) {
  DisplayLockGuard lock;
  std::vector<Window> children = ChildrenOf(window);
  for (Window child : children) XUnmapWindow(display, child);
  return 1;
}

extern "C" int XDestroySubwindows(Display* display, Window window) {
  DisplayLockGuard lock;
  std::vector<Window> children = ChildrenOf(window);
  for (Window child : children) XDestroyWindow(display, child);
  return 1;
}

extern "C" int XLowerWindow(Display*, Window window) {
  DisplayLockGuard lock;
  if (LiveChild(window)) {
    RestackChild(window, false);
    return 1;
  }
  if (DrawableRecord* record = LiveWindow(window))
    SetWindowPosOnOwner(record->window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return 1;
}

extern "C" Status XIconifyWindow(Display*, Window window, int) {
  DisplayLockGuard lock;
  DrawableRecord* record = LiveWindow(window);
  if (!record) return 0;
  ShowWindowOnOwner(record->window, SW_MINIMIZE);
  return 1;
}

extern "C" Status XWithdrawWindow(Display* display, Window window, int) {
  DisplayLockGuard lock;
  if (!LiveWindow(window)) return 0;
  XUnmapWindow(display, window);
  return 1;
}

// A child moves to another window, which must not lie inside it; a
// top-level window stays one and only moves. Other changes of kind (a
// top-level window into a window, a child to the root) are not made.
extern "C" int XReparentWindow(Display* display, Window window, Window parent, int x, int y) {
  DisplayLockGuard lock;
  if (LiveWindow(window) && parent == 1) return XMoveWindow(display, window, x, y);
  DrawableRecord* record = LiveChild(window);
  DrawableRecord* target = AnyLiveWindow(parent);
  if (!record || !target) return 1;
  for (Window up = parent; up > 1; up = LookupDrawable(up)->window_state.parent)
    if (up == window) return 1;
  bool was_mapped = record->mapped;
  UnmapChild(window);
  std::erase(LookupDrawable(record->window_state.parent)->window_state.children, window);
  record->window_state.parent = parent;
  record->window_state.x = x;
  record->window_state.y = y;
  target->window_state.children.push_back(window);
  if (was_mapped) MapChild(window);
  return 1;
}
