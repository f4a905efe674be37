// Scanline filling of closed contours by the top-left rule: pixel (x, y) is
// inside when its centre is, a centre on a left or top edge counting as
// inside and one on a right or bottom edge as outside. Coordinates are
// fixed point with kFixedOne units per pixel, so integer polygons are exact
// and stroke outlines keep sub-pixel positions.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace gdi {

constexpr int64_t kFixedOne = 256;

struct FixedPoint {
  int64_t x;
  int64_t y;
};

using Contour = std::vector<FixedPoint>;

enum class FillRule { EvenOdd, NonZero };

// Calls emit(y, x0, x1) for the inside spans of rows row_begin .. row_end - 1,
// row by row and left to right; the spans of a row are disjoint and x1 is
// exclusive. Every contour is closed implicitly.
void FillContours(const std::vector<Contour>& contours, FillRule rule, int64_t row_begin, int64_t row_end,
                  const std::function<void(int64_t, int64_t, int64_t)>& emit);

}  // namespace gdi
