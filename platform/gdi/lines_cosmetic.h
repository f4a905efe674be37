// Cosmetic (one-pixel) lines by the diamond rule: one pixel per step of the
// major axis, the minor coordinate rounded with ties to the top or left,
// the first pixel drawn and the last left out (RASTER.md). A stroke keeps
// the dash position from line to line, so a pattern runs on along a
// polyline and restarts with each new stroke.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/gdi/pen_brush.h"

namespace gdi {

// on is false for a gap pixel that the pen paints in the background colour.
using PixelSink = std::function<void(int64_t x, int64_t y, bool on)>;

class CosmeticStroke {
 public:
  // Only steps whose major coordinate lies within width x height are walked;
  // the rest cannot reach the bitmap.
  CosmeticStroke(const PenShape& pen, int64_t width, int64_t height);

  void Line(int64_t x0, int64_t y0, int64_t x1, int64_t y1, const PixelSink& sink);
  // One pixel at the current dash position.
  void Point(int64_t x, int64_t y, const PixelSink& sink);

 private:
  void Emit(int64_t x, int64_t y, int64_t step, const PixelSink& sink) const;

  const PenShape& pen_;
  int64_t width_, height_;
  int64_t position_ = 0;
  int64_t period_ = 0;
};

}  // namespace gdi
