// Fills with the GC's tile or stipple: a GDI pattern brush made from the
// pixmap, laid from the GC's tile/stipple origin. A tile is a colour
// pattern; a stipple is a monochrome one, painted in the foreground where
// it is set and, opaquely, in the background where it is not. A
// transparent stipple takes two passes through a mask operation, so that
// the pixels it leaves unset stay as they were.
#pragma once

#include <functional>

#include "graphics/draw_state.h"

namespace xgraphics {

// A brush selected with its origin at (x, y) for a scope; the device
// context gets its own brush and origin back at the end.
class SelectedPatternBrush {
 public:
  SelectedPatternBrush(HDC dc, HBRUSH brush, int x, int y);
  ~SelectedPatternBrush();
  SelectedPatternBrush(const SelectedPatternBrush&) = delete;
  SelectedPatternBrush& operator=(const SelectedPatternBrush&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_brush_ = nullptr;
  POINT old_origin_{0, 0};
};

// The GC's pattern, made once for as many fills as its pixmap stays as it
// is; the pixmap is read when this is made. Made and used with DisplayLock
// held.
class FillPattern {
 public:
  explicit FillPattern(const _XGC& gc);
  ~FillPattern();
  FillPattern(const FillPattern&) = delete;
  FillPattern& operator=(const FillPattern&) = delete;

  // True when a fill through this GC paints a pattern: FillTiled with a
  // tile, or either stippled style with a stipple, that names a live
  // pixmap. Any other combination fills solid in the foreground, as X's
  // default tile and stipple would.
  explicit operator bool() const { return applies_; }

  // Fills the rectangle as FillRect fills: the GC's function does not apply.
  void FillRectangle(const DrawBracket& bracket, const RECT& rect) const;

  // Runs `shape` for each pass the fill needs, with the pattern brush and
  // the null pen selected: the shape's interior is the filled area, and the
  // GC's function mixes it as it mixes a solid fill.
  void FillShape(const DrawBracket& bracket, const std::function<void(HDC)>& shape) const;

 private:
  const _XGC& gc_;
  bool applies_ = false;
  HBITMAP bitmap_ = nullptr;  // a stipple's plane, which the brush was made from
  HBRUSH brush_ = nullptr;
};

// The PatBlt operation that combines the selected brush with the
// destination as the binary raster operation `rop2` combines a pen:
// PATCOPY for R2_COPYPEN, and so on. The operations a GC's function maps to
// and those of the stipple passes are there.
DWORD PatBltOperation(int rop2);

// A monochrome bitmap of the block (left, top, width, height), which lies
// inside the source, with a 0 bit where a pixel has a bit of `plane` set and
// a 1 bit elsewhere: as a pattern brush it paints the text colour on the
// set pixels and the background colour on the others. Rows are padded to
// 16 bits, the leftmost pixel in the top bit. Null when it cannot be made.
HBITMAP InvertedPlaneBitmap(const xdisplay::DrawableRecord& source, int32_t left, int32_t top, int32_t width,
                            int32_t height, uint32_t plane);

}  // namespace xgraphics
