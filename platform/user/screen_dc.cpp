// Screen metrics and device contexts on the screen.
#include "platform/gdi/device_context.h"
#include "platform/kernel/kernel32.h"
#include "platform/screen/screen.h"
#include "platform/user/user_state.h"

using namespace user;

extern "C" int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
      return screen::CurrentScreen().Width();
    case SM_CYSCREEN:
      return screen::CurrentScreen().Height();
    case SM_CYCAPTION:
      return 23;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXFIXEDFRAME:
    case SM_CYFIXEDFRAME:
      return 3;
    case SM_CXSIZEFRAME:
    case SM_CYSIZEFRAME:
    case SM_CXPADDEDBORDER:
      return 4;
    case SM_CXMIN:
    case SM_CXMINTRACK:
      return 136;
    case SM_CYMIN:
    case SM_CYMINTRACK:
      return 39;
    case SM_CXMAXTRACK:
      return screen::CurrentScreen().Width() + 16;
    case SM_CYMAXTRACK:
      return screen::CurrentScreen().Height() + 16;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG:
      return 4;
    case SM_CMOUSEBUTTONS:
      return 5;
    case SM_MOUSEWHEELPRESENT:
      return 1;
    default:
      return 0;
  }
}

extern "C" HDC GetDC(HWND hwnd) {
  if (!hwnd) return gdi::CreateSurfaceDc(gdi::PixelSurface{}, nullptr);
  screen::CurrentScreen().SurfaceWillChange(hwnd);
  auto lock = Lock();
  WindowRecord* record = CheckWindow(hwnd);
  return record ? OpenWindowDc(*record) : nullptr;
}

extern "C" int ReleaseDC(HWND hwnd, HDC hdc) {
  if (!hwnd) {
    std::lock_guard gdi_lock(gdi::GdiMutex());
    gdi::DeviceContext* dc = gdi::FindDc(hdc);
    if (!dc || dc->is_memory || dc->window) return 0;
    gdi::DestroyDc(hdc);
    return 1;
  }
  gdi::DrawnBox drawn;
  {
    auto lock = Lock();
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record) return 0;
    drawn = gdi::TakeDrawn(hdc);
    if (!CloseWindowDc(*record, hdc)) return 0;
  }
  // What was drawn through the DC is on the screen now.
  if (!drawn.Empty()) NotifyPixelsChanged(hwnd, RECT{drawn.left, drawn.top, drawn.right, drawn.bottom});
  return 1;
}
