// The drawing attributes of a device context: raster operation, colours,
// background mode and current position. Each setter returns the previous
// value, or the call's failure value for a handle that names no DC.
#include "platform/gdi/device_context.h"
#include "platform/kernel/kernel32.h"

using namespace gdi;

extern "C" int SetROP2(HDC hdc, int mode) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dc = FindDcOrFail(hdc);
  if (!dc) return 0;
  if (mode < R2_BLACK || mode > R2_WHITE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  int previous = dc->rop2;
  dc->rop2 = mode;
  return previous;
}

extern "C" int GetROP2(HDC hdc) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dc = FindDcOrFail(hdc);
  return dc ? dc->rop2 : 0;
}

extern "C" COLORREF SetTextColor(HDC hdc, COLORREF color) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dc = FindDcOrFail(hdc);
  if (!dc) return CLR_INVALID;
  COLORREF previous = dc->text_color;
  dc->text_color = color & 0x00FFFFFFu;
  return previous;
}

extern "C" COLORREF GetTextColor(HDC hdc) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dc = FindDcOrFail(hdc);
  return dc ? dc->text_color : CLR_INVALID;
}

extern "C" COLORREF SetBkColor(HDC hdc, COLORREF color) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dc = FindDcOrFail(hdc);
  if (!dc) return CLR_INVALID;
  COLORREF previous = dc->bk_color;
  dc->bk_color = color & 0x00FFFFFFu;
  return previous;
}

extern "C" COLORREF GetBkColor(HDC hdc) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dc = FindDcOrFail(hdc);
  return dc ? dc->bk_color : CLR_INVALID;
}

extern "C" int SetBkMode(HDC hdc, int mode) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dc = FindDcOrFail(hdc);
  if (!dc) return 0;
  if (mode != TRANSPARENT && mode != OPAQUE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  int previous = dc->bk_mode;
  dc->bk_mode = mode;
  return previous;
}

extern "C" int GetBkMode(HDC hdc) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dc = FindDcOrFail(hdc);
  return dc ? dc->bk_mode : 0;
}

extern "C" int SetPolyFillMode(HDC hdc, int mode) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dc = FindDcOrFail(hdc);
  if (!dc) return 0;
  if (mode != ALTERNATE && mode != WINDING) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  int previous = dc->poly_fill_mode;
  dc->poly_fill_mode = mode;
  return previous;
}

extern "C" int GetPolyFillMode(HDC hdc) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dc = FindDcOrFail(hdc);
  return dc ? dc->poly_fill_mode : 0;
}

extern "C" BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dc = FindDcOrFail(hdc);
  if (!dc) return FALSE;
  if (previous) *previous = dc->position;
  dc->position = POINT{x, y};
  return TRUE;
}

extern "C" BOOL GetCurrentPositionEx(HDC hdc, LPPOINT position) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dc = FindDcOrFail(hdc);
  if (!dc || !position) return FALSE;
  *position = dc->position;
  return TRUE;
}
