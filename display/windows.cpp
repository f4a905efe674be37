// X windows: a top-level one is a Win32 window of the class "TavrinXWin32"
// with a backing store of exactly its client size; a child one is a backing
// store shown inside its top-level window (display/windows_tree.cpp).
#include <algorithm>
#include <cstring>

#include "display/display.h"
#include "display/properties.h"
#include "display/window_proc.h"
#include "display/windows.h"
#include "X11/Xutil.h"
#include "graphics/utf8.h"

namespace xdisplay {

SIZE OuterWindowSize(int32_t width, int32_t height) { return OuterWindowSize(WS_OVERLAPPEDWINDOW, width, height); }

SIZE OuterWindowSize(DWORD style, int32_t width, int32_t height) {
  RECT rect{0, 0, width, height};
  AdjustWindowRect(&rect, style, FALSE);
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

DrawableRecord* LiveWindow(Window window) {
  DrawableRecord* record = LookupDrawable(window);
  return record && record->window ? record : nullptr;
}

Window WindowOfHandle(HWND hwnd) { return hwnd ? Window(GetWindowLongPtrW(hwnd, GWLP_USERDATA)) : None; }

Window TopLevelAt(POINT screen) { return WindowOfHandle(WindowFromPoint(screen)); }

namespace {

constexpr Atom kStringAtom = 31;  // the predefined STRING

void ShowBackingStore(DrawableRecord& record) {
  if (record.is_window) PresentBackingStore(record);
}

std::unique_ptr<DrawableRecord> NewWindowRecord(const WindowRequest& request) {
  auto record = std::make_unique<DrawableRecord>();
  record->is_window = 1;
  record->depth = 32;
  record->background_pixel = request.background;
  if (!CreateBackingStore(*record, request.width, request.height)) return nullptr;
  std::fill_n(record->pixels, size_t(record->width) * size_t(record->height), request.background);
  record->window_state.override_redirect = request.override_redirect;
  return record;
}

Window CreateChild(Window parent, const WindowRequest& request) {
  auto record = NewWindowRecord(request);
  if (!record) return 0;
  WindowState& state = record->window_state;
  state.parent = parent;
  state.x = request.x;
  state.y = request.y;
  state.border_width = request.border_width;
  state.border_pixel = request.border_pixel;
  Window xid = AddDrawable(std::move(record));
  LookupDrawable(parent)->window_state.children.push_back(xid);
  return xid;
}

// An override-redirect window is a pop-up: no frame, no caption.
Window CreateTopLevel(const WindowRequest& request) {
  auto record = NewWindowRecord(request);
  if (!record) return 0;
  DWORD style = request.override_redirect ? WS_POPUP : WS_OVERLAPPEDWINDOW;
  SIZE outer = OuterWindowSize(style, record->width, record->height);
  // The window procedure hears from this window before its XID is stored
  // below, and treats those messages as a window without record.
  HWND handle = CreateWindowExW(0, L"TavrinXWin32", L"Tavrin", style, request.x, request.y, outer.cx, outer.cy,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!handle) {
    DiscardBackingStore(*record);
    return 0;
  }
  record->window = handle;
  WindowState& state = record->window_state;
  state.parent = 1;
  RECT frame{request.x, request.y, 0, 0};
  GetWindowRect(handle, &frame);
  state.x = frame.left;
  state.y = frame.top;
  Window xid = AddDrawable(std::move(record));
  SetWindowLongPtrW(handle, GWLP_USERDATA, LONG_PTR(xid));
  return xid;
}

}  // namespace

Window CreateXWindow(Window parent, const WindowRequest& request) {
  if (parent != 1 && AnyLiveWindow(parent)) return CreateChild(parent, request);
  return CreateTopLevel(request);
}

}  // namespace xdisplay

using namespace xdisplay;

// A window of the default attributes but its border and background.
extern "C" Window XCreateSimpleWindow(Display* display, Window parent, int x, int y, unsigned int width,
                                      unsigned int height, unsigned int border_width, uint32_t border,
                                      uint32_t background) {
  XSetWindowAttributes values{};
  values.border_pixel = border;
  values.background_pixel = background;
  return XCreateWindow(display, parent, x, y, width, height, border_width, CopyFromParent, InputOutput, nullptr,
                       CWBorderPixel | CWBackPixel, &values);
}

// Children go first, each with its DestroyNotify, as a server destroys
// inferiors before the window itself.
extern "C" int XDestroyWindow(Display* display, Window window) {
  DisplayLockGuard lock;
  DrawableRecord* record = LookupDrawable(window);
  if (!record) return 0;
  if (LiveChild(window)) {
    DestroyChild(window);
    return 1;
  }
  bool live = record->window != nullptr;
  if (live) {
    DestroyChildren(*record);
    if (record->mapped) XUnmapWindow(display, window);
  }
  if (record->window) DestroyWindowOnOwner(record->window);
  record->window = nullptr;
  record->mapped = 0;
  if (live) QueueDestroyNotify(window);
  return 1;
}

extern "C" int XMapWindow(Display*, Window window) {
  DisplayLockGuard lock;
  if (LiveChild(window)) return MapChild(window);
  DrawableRecord* record = LiveWindow(window);
  if (!record) return 0;
  // MapNotify comes before the Expose that the first paint below queues.
  // A window whose hints ask to start iconic is shown minimised, and paints
  // once it is restored.
  int show = SW_SHOW;
  if (!record->mapped) {
    record->mapped = 1;
    QueueMapNotify(window);
    if (InitialState(*record) == IconicState) show = SW_SHOWMINIMIZED;
  }
  ShowWindowOnOwner(record->window, show);
  // Sends the first WM_PAINT now, so the window procedure has put the
  // backing store on the screen (and queued the first Expose) by the return.
  UpdateWindowOnOwner(record->window);
  ShowBackingStore(*record);
  return 1;
}

extern "C" int XUnmapWindow(Display*, Window window) {
  DisplayLockGuard lock;
  if (LiveChild(window)) return UnmapChild(window);
  DrawableRecord* record = LiveWindow(window);
  if (!record) return 0;
  bool was_mapped = record->mapped;
  record->mapped = 0;
  ShowWindowOnOwner(record->window, SW_HIDE);
  if (was_mapped) QueueUnmapNotify(window);
  return 1;
}

extern "C" int XStoreName(Display*, Window window, const char* name) {
  DisplayLockGuard lock;
  if (DrawableRecord* record = LiveWindow(window)) {
    SetWindowTextOnOwner(record->window, xgraphics::Utf8ToWide(name));
    // Kept as WM_NAME for XFetchName and XGetWindowProperty.
    WindowProperty& property = record->window_state.properties["WM_NAME"];
    property = WindowProperty{kStringAtom, 8, {}};
    if (name) property.data.assign(name, name + std::strlen(name));
  }
  return 1;
}

extern "C" int XSelectInput(Display*, Window window, int32_t event_mask) {
  DisplayLockGuard lock;
  if (DrawableRecord* record = LookupDrawable(window)) record->event_mask = event_mask;
  return 1;
}

extern "C" int XSetWindowBackground(Display*, Window window, uint32_t background_pixel) {
  DisplayLockGuard lock;
  if (DrawableRecord* record = LookupDrawable(window)) record->background_pixel = background_pixel;
  return 1;
}

// Only the backing store changes; the screen follows at the next flush,
// map or paint.
extern "C" int XClearWindow(Display*, Window window) {
  DisplayLockGuard lock;
  DrawableRecord* record = LookupDrawable(window);
  if (!record || !record->pixels) return 0;
  std::fill_n(record->pixels, size_t(record->width) * size_t(record->height), record->background_pixel);
  MarkChanged(*record, 0, 0, record->width, record->height);
  return 1;
}
