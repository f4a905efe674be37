// Single pixels: SetPixelV and SetPixel write the plain colour (no raster
// operation) where the bitmap and the clip region allow; GetPixel reads.
#include "platform/gdi/device_context.h"
#include "platform/gdi/raster.h"
#include "platform/kernel/kernel32.h"

using namespace gdi;

namespace {

// Writes the pixel; false when it lies outside the bitmap or the clip.
bool WritePixel(HDC hdc, int x, int y, COLORREF color) {
  DeviceContext* dc = FindDcOrFail(hdc);
  if (!dc) return false;
  Raster raster(*dc, R2_COPYPEN);
  if (!raster.Visible(x, y)) return false;
  raster.Pixel(x, y, ColorrefToPixel(color));
  return true;
}

}  // namespace

extern "C" BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) {
  std::lock_guard lock(GdiMutex());
  return WritePixel(hdc, x, y, color) ? TRUE : FALSE;
}

extern "C" COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  std::lock_guard lock(GdiMutex());
  return WritePixel(hdc, x, y, color) ? color & 0x00FFFFFFu : CLR_INVALID;
}

extern "C" COLORREF GetPixel(HDC hdc, int x, int y) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dc = FindDcOrFail(hdc);
  if (!dc) return CLR_INVALID;
  Raster raster(*dc, R2_NOP);
  if (!raster.Visible(x, y)) return CLR_INVALID;
  // The pixel word 0x00RRGGBB and the colour value 0x00BBGGRR swap the
  // same two bytes, so one conversion serves both ways.
  return ColorrefToPixel(dc->surface.Row(y)[x]);
}
