// Screen surfaces: the client pixels each window shows on the screen.
// Window DCs point into them; a resize moves every DC still out to the new
// pixels, so a DC never points at freed memory.
#include <algorithm>
#include <cstring>

#include "platform/gdi/device_context.h"
#include "platform/screen/screen.h"
#include "platform/user/user_state.h"

namespace user {

gdi::PixelSurface SurfaceOf(WindowRecord& record) {
  return gdi::PixelSurface{record.pixels ? record.pixels->Pixels() : nullptr, record.surface_width,
                           record.surface_width, record.surface_height};
}

void ResizeSurface(WindowRecord& record) {
  // A client larger than the largest window the screen can hold shows only
  // its top-left part, so a surface stays the size of a screen whatever
  // size a program asks for.
  int32_t width = std::clamp<LONG>(record.ClientWidth(), 0, GetSystemMetrics(SM_CXMAXTRACK));
  int32_t height = std::clamp<LONG>(record.ClientHeight(), 0, GetSystemMetrics(SM_CYMAXTRACK));
  if (width == record.surface_width && height == record.surface_height) return;
  std::lock_guard gdi_lock(gdi::GdiMutex());
  // What was on the screen stays where it was; new parts start black.
  const size_t count = size_t(width) * size_t(height);
  std::unique_ptr<screen::SurfaceMemory> pixels = count ? screen::CurrentScreen().NewSurfaceMemory(count) : nullptr;
  int32_t keep_width = std::min(width, record.surface_width);
  for (int32_t y = 0; pixels && record.pixels && y < std::min(height, record.surface_height); ++y)
    std::memcpy(pixels->Pixels() + size_t(y) * width, record.pixels->Pixels() + size_t(y) * record.surface_width,
                size_t(keep_width) * sizeof(uint32_t));
  record.pixels = std::move(pixels);
  record.surface_width = width;
  record.surface_height = height;
  gdi::PixelSurface surface = SurfaceOf(record);
  for (HDC hdc : record.dcs)
    if (gdi::DeviceContext* dc = gdi::FindDc(hdc)) dc->surface = surface;
}

void NotifyPixelsChanged(HWND hwnd, const RECT& rect) {
  gdi::PixelSurface surface;
  RECT clipped;
  {
    auto lock = Lock();
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record || !record->visible || record->minimized) return;
    surface = SurfaceOf(*record);
    clipped = RECT{std::max<LONG>(rect.left, 0), std::max<LONG>(rect.top, 0), std::min<LONG>(rect.right, surface.width),
                   std::min<LONG>(rect.bottom, surface.height)};
  }
  if (clipped.left >= clipped.right || clipped.top >= clipped.bottom) return;
  screen::CurrentScreen().PixelsChanged(hwnd, surface, clipped);
}

HDC OpenWindowDc(WindowRecord& record) {
  HDC hdc = gdi::CreateSurfaceDc(SurfaceOf(record), record.handle);
  if (hdc) record.dcs.push_back(hdc);
  return hdc;
}

bool CloseWindowDc(WindowRecord& record, HDC hdc) {
  auto it = std::find(record.dcs.begin(), record.dcs.end(), hdc);
  if (it == record.dcs.end()) return false;
  record.dcs.erase(it);
  gdi::DestroyDc(hdc);
  return true;
}

}  // namespace user
