// Device contexts: the selected objects and drawing attributes, and the
// pixel surface that drawing goes to (a memory DC's selected bitmap, or a
// window's screen surface for window DCs).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/gdi/objects.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/gdi32.h"

namespace gdi {

class Region;

// A box of surface pixels, right and bottom exclusive; empty when it holds
// no pixel.
struct DrawnBox {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return left >= right || top >= bottom; }
  void Add(const DrawnBox& box) {
    if (box.Empty()) return;
    if (Empty()) {
      *this = box;
      return;
    }
    left = std::min(left, box.left);
    top = std::min(top, box.top);
    right = std::max(right, box.right);
    bottom = std::max(bottom, box.bottom);
  }
};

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
  // A DC that GetDCEx confined to a region: every clip is cut to it, so
  // drawing never reaches past it; `clip_selected` tells the program's own
  // clip from the region alone.
  std::unique_ptr<Region> confined;
  bool clip_selected = false;

  int rop2 = R2_COPYPEN;
  COLORREF text_color = 0x00000000;
  COLORREF bk_color = 0x00FFFFFF;
  int bk_mode = OPAQUE;
  UINT text_align = TA_LEFT | TA_TOP | TA_NOUPDATECP;
  POINT position{0, 0};
  POINT brush_origin{0, 0};
  int poly_fill_mode = ALTERNATE;

  // What drawing has written since USER32 last took it, so that a window DC
  // tells the screen only what changed; and the application's bounds of
  // SetBoundsRect and GetBoundsRect, which grow while enabled. Drawing
  // through a const view of the DC still grows them.
  mutable DrawnBox drawn;
  mutable DrawnBox bounds;
  bool bounds_enabled = false;
  void NoteDrawn(const DrawnBox& box) const {
    drawn.Add(box);
    if (bounds_enabled) bounds.Add(box);
  }
};

DeviceContext* FindDc(HDC hdc);
// The same, with ERROR_INVALID_HANDLE set when the handle names no DC.
DeviceContext* FindDcOrFail(HDC hdc);

// Makes a device context that draws on the given surface; used by USER32 for
// window and screen DCs. Released with DestroyDc.
HDC CreateSurfaceDc(const PixelSurface& surface, HWND window);
void DestroyDc(HDC hdc);
// What was drawn through the DC since the last call (empty for no DC).
DrawnBox TakeDrawn(HDC hdc);
// Confines a window DC to `region` (surface coordinates) for its life.
void ConfineDc(HDC hdc, const Region& region);

}  // namespace gdi
