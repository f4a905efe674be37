// Screen metrics and device contexts on the screen.
#include "platform/gdi/device_context.h"
#include "platform/screen/screen.h"
#include "platform/user/user32.h"

extern "C" int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
      return screen::CurrentScreen().Width();
    case SM_CYSCREEN:
      return screen::CurrentScreen().Height();
    default:
      return 0;
  }
}

extern "C" HDC GetDC(HWND hwnd) {
  if (hwnd) return nullptr;
  return gdi::CreateSurfaceDc(gdi::PixelSurface{}, nullptr);
}

extern "C" int ReleaseDC(HWND hwnd, HDC hdc) {
  gdi::DeviceContext* dc = gdi::FindDc(hdc);
  if (!dc || dc->is_memory || dc->window != hwnd) return 0;
  gdi::DestroyDc(hdc);
  return 1;
}
