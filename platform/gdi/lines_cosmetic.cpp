/*
 * Walks one-pixel lines along their longer axis, clipped to the bitmap on that axis, and hands the
 * pixels to draw to a sink. Line cuts the step range first, then WalkMajor finds the minor
 * coordinate of each remaining step and Emit picks dash or gap from the stroke's position. That
 * position advances by the line's full length, clipped or not, so the pattern carries on into the
 * next line.
 */
#include "platform/gdi/lines_cosmetic.h"

#include <algorithm>

namespace gdi {
namespace {

// ceil(num / den) for den > 0.
int64_t CeilDiv(__int128 num, __int128 den) {
  // Division truncates towards zero, which is already the ceiling for a negative num: -3 / 2 gives
  // -1.
  __int128 q = num / den;
  if (num % den != 0 && num > 0) ++q;
  return int64_t(q);
}

// The steps t in [0, length) whose major coordinate start + direction * t
// lies in [0, limit).
void VisibleSteps(int64_t start, int64_t direction, int64_t length, int64_t limit, int64_t* first,
                  int64_t* last) {
  int64_t lo, hi;  // t range, hi exclusive
  if (direction > 0) {
    lo = -start;
    hi = limit - start;
  } else {
    lo = start - limit + 1;
    hi = start + 1;
  }
  *first = std::max<int64_t>(lo, 0);
  *last = std::min(hi, length);
}

// Walks the minor coordinate minor0 + ceil((2 t d - len) / (2 len)) for t
// from first to last - 1, keeping the remainder instead of dividing.
template <class Visit>
void WalkMajor(int64_t first, int64_t last, int64_t len, int64_t d, int64_t minor0, Visit&& visit) {
  if (first >= last) return;
  int64_t den = 2 * len;
  // For len 4 and d 2 the offsets are 0, 0, 1, 1: the tie of 0.5 at t = 1 goes to the smaller
  // coordinate.
  __int128 num = __int128(2) * first * d - len;
  int64_t q = CeilDiv(num, den);
  int64_t r = int64_t(__int128(q) * den - num);  // 0 <= r < den
  for (int64_t t = first; t < last; ++t) {
    visit(t, minor0 + q);
    r -= 2 * d;
    // As |d| <= len, 2 * d is at most den in size, so one correction per step restores the range
    // of r.
    if (r < 0) {
      ++q;
      r += den;
    } else if (r >= den) {
      --q;
      r -= den;
    }
  }
}

}  // namespace

CosmeticStroke::CosmeticStroke(const PenShape& pen, int64_t width, int64_t height)
    : pen_(pen), width_(width), height_(height) {
  for (int d : pen.dashes) period_ += d;
}

void CosmeticStroke::Emit(int64_t x, int64_t y, int64_t step, const PixelSink& sink) const {
  if (period_ == 0) {
    sink(x, y, true);
    return;
  }
  // With dashes 3, 2 an offset of 4 leaves 1 in the second entry, a gap.
  int64_t at = (position_ + step) % period_;
  for (size_t k = 0; k < pen_.dashes.size(); ++k) {
    if (at < pen_.dashes[k]) {
      bool on = k % 2 == 0;
      if (on || pen_.fills_gaps) sink(x, y, on);
      return;
    }
    at -= pen_.dashes[k];
  }
}

void CosmeticStroke::Line(int64_t x0, int64_t y0, int64_t x1, int64_t y1, const PixelSink& sink) {
  int64_t dx = x1 - x0, dy = y1 - y0;
  int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  if (adx == 0 && ady == 0) return;
  int64_t first, last;
  if (adx >= ady) {
    int64_t sx = dx > 0 ? 1 : -1;
    VisibleSteps(x0, sx, adx, width_, &first, &last);
    WalkMajor(first, last, adx, dy, y0, [&](int64_t t, int64_t y) { Emit(x0 + sx * t, y, t, sink); });
    position_ += adx;
  } else {
    int64_t sy = dy > 0 ? 1 : -1;
    VisibleSteps(y0, sy, ady, height_, &first, &last);
    WalkMajor(first, last, ady, dx, x0, [&](int64_t t, int64_t x) { Emit(x, y0 + sy * t, t, sink); });
    position_ += ady;
  }
  if (period_) position_ %= period_;
}

void CosmeticStroke::Point(int64_t x, int64_t y, const PixelSink& sink) {
  Emit(x, y, 0, sink);
  ++position_;
  if (period_) position_ %= period_;
}

}  // namespace gdi
