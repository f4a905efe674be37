// Screen metrics and device contexts on the screen.
#include <cstdint>

#include "platform/gdi/device_context.h"
#include "platform/gdi/region.h"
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

namespace {

constexpr RECT kWholeSurface{0, 0, INT32_MAX, INT32_MAX};

constexpr DWORD kCarriedOutDcFlags = DCX_CACHE | DCX_NORESETATTRS | DCX_CLIPCHILDREN | DCX_CLIPSIBLINGS |
                                     DCX_EXCLUDERGN | DCX_INTERSECTRGN | DCX_LOCKWINDOWUPDATE;

// The region's rectangles now, or false for a handle that names none.
bool ReadRegion(HRGN handle, gdi::Region& region) {
  std::lock_guard gdi_lock(gdi::GdiMutex());
  gdi::RegionObject* object = gdi::Find<gdi::RegionObject>(handle);
  if (!object) return false;
  region = object->Settled();
  return true;
}

}  // namespace

extern "C" HDC GetDC(HWND hwnd) {
  if (!hwnd) return gdi::CreateSurfaceDc(gdi::PixelSurface{}, nullptr);
  screen::CurrentScreen().SurfaceWillChange(hwnd, kWholeSurface);
  auto lock = Lock();
  WindowRecord* record = CheckWindow(hwnd);
  return record ? OpenWindowDc(*record) : nullptr;
}

// Told only what the confined DC can write, the screen may keep reading the
// rest of the surface meanwhile.
extern "C" HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags) {
  const bool intersect = flags & DCX_INTERSECTRGN, exclude = flags & DCX_EXCLUDERGN;
  if ((flags & ~kCarriedOutDcFlags) || (intersect && exclude)) {
    SetLastError(ERROR_INVALID_FLAGS);
    return nullptr;
  }
  gdi::Region region;
  if ((intersect || exclude) && !ReadRegion(clip, region)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (!hwnd) {
    HDC hdc = GetDC(nullptr);
    if (hdc && (intersect || exclude)) DeleteObject(clip);
    return hdc;
  }
  // The region is given in screen coordinates.
  POINT origin;
  {
    auto lock = Lock();
    WindowRecord* record = CheckWindow(hwnd);
    if (!record) return nullptr;
    origin = POINT{record->client.left, record->client.top};
  }
  if ((intersect || exclude) && !region.Offset(-origin.x, -origin.y)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  screen::CurrentScreen().SurfaceWillChange(hwnd, intersect ? region.Bounds() : kWholeSurface);
  HDC hdc;
  {
    auto lock = Lock();
    WindowRecord* record = CheckWindow(hwnd);
    if (!record) return nullptr;
    hdc = OpenWindowDc(*record);
    if (hdc && exclude)
      region = gdi::CombineRegions(gdi::Region::FromRect(RECT{0, 0, record->ClientWidth(), record->ClientHeight()}),
                                   region, RGN_DIFF);
  }
  if (!hdc) return nullptr;
  if (intersect || exclude) {
    gdi::ConfineDc(hdc, region);
    DeleteObject(clip);
  }
  return hdc;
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
