// X windows: each one a top-level Win32 window of the class "TavrinXWin32"
// with a backing store of exactly its client size.
#include <algorithm>

#include "display/display.h"
#include "display/windows.h"
#include "graphics/utf8.h"

namespace xdisplay {

SIZE OuterWindowSize(int32_t width, int32_t height) {
  RECT rect{0, 0, width, height};
  AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

DrawableRecord* LiveWindow(Window window) {
  DrawableRecord* record = LookupDrawable(window);
  return record && record->window ? record : nullptr;
}

namespace {

void ShowBackingStore(DrawableRecord& record) {
  if (!record.is_window || !record.dc) return;
  if (HDC window_dc = GetDC(record.window)) {
    BitBlt(window_dc, 0, 0, record.width, record.height, record.dc, 0, 0, SRCCOPY);
    ReleaseDC(record.window, window_dc);
  }
}

}  // namespace
}  // namespace xdisplay

using namespace xdisplay;

extern "C" Window XCreateSimpleWindow(Display* display, Window, int x, int y, unsigned int width,
                                      unsigned int height, unsigned int, uint32_t, uint32_t background) {
  DisplayLockGuard lock;
  if (!display) XOpenDisplay(nullptr);
  auto record = std::make_unique<DrawableRecord>();
  record->is_window = 1;
  record->depth = 32;
  record->background_pixel = background;
  if (!CreateBackingStore(*record, int32_t(width), int32_t(height))) return 0;
  std::fill_n(record->pixels, size_t(record->width) * size_t(record->height), background);

  SIZE outer = OuterWindowSize(record->width, record->height);
  // The window procedure hears from this window before its XID is stored
  // below, and treats those messages as a window without record.
  HWND handle = CreateWindowExW(0, L"TavrinXWin32", L"Tavrin", WS_OVERLAPPEDWINDOW, x, y, outer.cx, outer.cy,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!handle) {
    DiscardBackingStore(*record);
    return 0;
  }
  record->window = handle;
  Window xid = AddDrawable(std::move(record));
  SetWindowLongPtrW(handle, GWLP_USERDATA, LONG_PTR(xid));
  return xid;
}

extern "C" int XDestroyWindow(Display*, Window window) {
  DisplayLockGuard lock;
  DrawableRecord* record = LookupDrawable(window);
  if (!record) return 0;
  if (record->window) DestroyWindow(record->window);
  record->window = nullptr;
  record->mapped = 0;
  return 1;
}

extern "C" int XMapWindow(Display*, Window window) {
  DisplayLockGuard lock;
  DrawableRecord* record = LiveWindow(window);
  if (!record) return 0;
  record->mapped = 1;
  ShowWindow(record->window, SW_SHOW);
  // Sends the first WM_PAINT now, so the window procedure has put the
  // backing store on the screen (and queued the first Expose) by the return.
  UpdateWindow(record->window);
  ShowBackingStore(*record);
  return 1;
}

extern "C" int XUnmapWindow(Display*, Window window) {
  DisplayLockGuard lock;
  DrawableRecord* record = LiveWindow(window);
  if (!record) return 0;
  record->mapped = 0;
  ShowWindow(record->window, SW_HIDE);
  return 1;
}

extern "C" int XStoreName(Display*, Window window, const char* name) {
  DisplayLockGuard lock;
  if (DrawableRecord* record = LiveWindow(window))
    SetWindowTextW(record->window, xgraphics::Utf8ToWide(name).c_str());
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
  return 1;
}
