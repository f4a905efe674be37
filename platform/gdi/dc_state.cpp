// The drawing attributes of a device context: raster operation, colours,
// background mode and current position. Each setter returns the previous
// value, or the call's failure value for a handle that names no DC.
#include "platform/gdi/device_context.h"
#include "platform/kernel/kernel32.h"

using namespace gdi;

namespace {

// Sets one attribute of the DC to a value it may take; the previous value,
// or `failed` for a handle that names no DC or a value that is none of the
// attribute's (ERROR_INVALID_PARAMETER).
template <typename T>
T Exchange(HDC hdc, T DeviceContext::*attribute, T value, bool valid, T failed) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dc = FindDcOrFail(hdc);
  if (!dc) return failed;
  if (!valid) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return failed;
  }
  T previous = dc->*attribute;
  dc->*attribute = value;
  return previous;
}

template <typename T>
T Read(HDC hdc, T DeviceContext::*attribute, T failed) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dc = FindDcOrFail(hdc);
  return dc ? dc->*attribute : failed;
}

}  // namespace

extern "C" int SetROP2(HDC hdc, int mode) {
  return Exchange(hdc, &DeviceContext::rop2, mode, mode >= R2_BLACK && mode <= R2_WHITE, 0);
}

extern "C" int GetROP2(HDC hdc) { return Read(hdc, &DeviceContext::rop2, 0); }

extern "C" COLORREF SetTextColor(HDC hdc, COLORREF color) {
  return Exchange(hdc, &DeviceContext::text_color, color & 0x00FFFFFFu, true, CLR_INVALID);
}

extern "C" COLORREF GetTextColor(HDC hdc) { return Read(hdc, &DeviceContext::text_color, CLR_INVALID); }

extern "C" COLORREF SetBkColor(HDC hdc, COLORREF color) {
  return Exchange(hdc, &DeviceContext::bk_color, color & 0x00FFFFFFu, true, CLR_INVALID);
}

extern "C" COLORREF GetBkColor(HDC hdc) { return Read(hdc, &DeviceContext::bk_color, CLR_INVALID); }

extern "C" int SetBkMode(HDC hdc, int mode) {
  return Exchange(hdc, &DeviceContext::bk_mode, mode, mode == TRANSPARENT || mode == OPAQUE, 0);
}

extern "C" int GetBkMode(HDC hdc) { return Read(hdc, &DeviceContext::bk_mode, 0); }

extern "C" int SetPolyFillMode(HDC hdc, int mode) {
  return Exchange(hdc, &DeviceContext::poly_fill_mode, mode, mode == ALTERNATE || mode == WINDING, 0);
}

extern "C" int GetPolyFillMode(HDC hdc) { return Read(hdc, &DeviceContext::poly_fill_mode, 0); }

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
