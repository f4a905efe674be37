// Device contexts: the selected objects and drawing attributes, and the
// pixel surface that drawing goes to (a memory DC's selected bitmap, or a
// window's screen surface for window DCs).
#pragma once

#include <memory>

#include "platform/gdi/objects.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/gdi32.h"

namespace gdi {

class Region;

struct DeviceContext : GdiObjectBody {
  static constexpr GdiKind kKind = GdiKind::DeviceContext;
  DeviceContext();
  ~DeviceContext() override;

  HDC self = nullptr;
  PixelSurface surface;
  HBITMAP bitmap = nullptr;  // memory DCs
  HWND window = nullptr;     // window and screen DCs (GetDC / BeginPaint)
  bool is_memory = true;

  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  std::unique_ptr<Region> clip;  // a private copy; none means unclipped

  int rop2 = R2_COPYPEN;
  COLORREF text_color = 0x00000000;
  COLORREF bk_color = 0x00FFFFFF;
  int bk_mode = OPAQUE;
  UINT text_align = TA_LEFT | TA_TOP | TA_NOUPDATECP;
  POINT position{0, 0};
  POINT brush_origin{0, 0};
};

DeviceContext* FindDc(HDC hdc);
// The same, with ERROR_INVALID_HANDLE set when the handle names no DC.
DeviceContext* FindDcOrFail(HDC hdc);

// Makes a device context that draws on the given surface; used by USER32 for
// window and screen DCs. Released with DestroyDc.
HDC CreateSurfaceDc(const PixelSurface& surface, HWND window);
void DestroyDc(HDC hdc);

}  // namespace gdi
