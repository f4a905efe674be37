// The raster core. Every primitive hands its output to a Raster as spans
// (row, x0, x1 exclusive) or single pixels in 64-bit coordinates; the
// Raster clips them to the bitmap, then to the device context's clip
// region, and writes them through one raster operation. No primitive writes
// pixels on its own. The pixel rules are in RASTER.md. A Raster also keeps
// the box of the rows and columns it wrote within the bitmap and adds it to
// the device context's drawn box when it goes.
#pragma once

#include <climits>
#include <cstdint>

#include "platform/gdi/device_context.h"
#include "platform/gdi/pattern_span.h"
#include "platform/gdi/pen_brush.h"
#include "platform/gdi/raster_mix.h"
#include "platform/gdi/region.h"

namespace gdi {

// COLORREF 0x00BBGGRR to the pixel word 0x00RRGGBB; the flag byte is dropped.
constexpr uint32_t ColorrefToPixel(COLORREF color) {
  return (color & 0xFFu) << 16 | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}

class Raster {
 public:
  // mode is a binary raster operation (1..16); callers that must not mix
  // (FillRect, SetPixelV) pass R2_COPYPEN.
  Raster(const DeviceContext& dc, int mode);
  ~Raster();
  Raster(const Raster&) = delete;
  Raster& operator=(const Raster&) = delete;

  // False when the device context has no pixels to draw on.
  bool Usable() const { return surface_.origin && surface_.width > 0 && surface_.height > 0; }
  int32_t Width() const { return surface_.width; }
  int32_t Height() const { return surface_.height; }

  void Span(int64_t y, int64_t x0, int64_t x1, uint32_t pixel);
  void Pixel(int64_t x, int64_t y, uint32_t pixel) { Span(y, x, x + 1, pixel); }
  // A brush's span: the solid word as Span writes it, or the pattern's word
  // for each pixel, a row of the pattern at a time.
  void BrushSpan(int64_t y, int64_t x0, int64_t x1, const BrushPaint& paint) {
    if (!paint.pattern) {
      Span(y, x0, x1, paint.pixel);
      return;
    }
    const int32_t width = paint.row_width, height = paint.pattern->height;
    int64_t py = (y - paint.origin_y) % height;
    const uint32_t* row = paint.Rows() + size_t(py < 0 ? py + height : py) * size_t(width);
    ForEachPiece(y, x0, x1, [&](int32_t a, int32_t b) {
      int64_t px = (a - paint.origin_x) % width;
      PatternRow(surface_.Row(int32_t(y)) + a, size_t(b - a), row, width, int32_t(px < 0 ? px + width : px), mode_);
    });
  }
  // True when (x, y) lies in the bitmap and the clip region.
  bool Visible(int64_t x, int64_t y);
  // Rows top .. bottom - 1, each from x0 to x1 (exclusive), as Span writes
  // them one by one; whole rows of an unclipped bitmap that lie end to end
  // in memory go to the mixer as one run.
  void Rows(int64_t top, int64_t bottom, int64_t x0, int64_t x1, uint32_t pixel);
  // True when spans are plain copies onto the bitmap, with no clip region:
  // a writer may then set words itself and Touch what it set.
  bool CopiesUnclipped() const { return copy_ && !clip_; }
  // True when [x0, x1) covers whole rows of an unclipped bitmap whose rows
  // lie end to end in memory, so that any run of them is one span.
  bool WholeRowsEndToEnd(int64_t x0, int64_t x1) const {
    return !clip_ && surface_.stride == surface_.width && x0 <= 0 && x1 >= surface_.width;
  }

  // Calls visit(x0, x1) for each visible piece of [x0, x1) on row y, left to
  // right; the pieces lie inside the bitmap. For writers of their own: the
  // row's part inside the bitmap counts as written.
  template <class Visit>
  void ForEachPiece(int64_t y, int64_t x0, int64_t x1, Visit&& visit);

  const PixelSurface& Surface() const { return surface_; }

  // Rows [top, bottom) and columns [x0, x1), inside the bitmap, were
  // written; for writers of their own that write without ForEachPiece.
  void Touch(int64_t top, int64_t bottom, int64_t x0, int64_t x1) {
    touched_top_ = top < touched_top_ ? top : touched_top_;
    touched_bottom_ = bottom > touched_bottom_ ? bottom : touched_bottom_;
    touched_left_ = x0 < touched_left_ ? x0 : touched_left_;
    touched_right_ = x1 > touched_right_ ? x1 : touched_right_;
  }

 private:
  void FindBand(int32_t y);
  void CopyNarrowRows(int64_t top, int64_t bottom, int64_t x0, int64_t x1, uint32_t pixel);
  const DeviceContext& dc_;
  int64_t touched_top_ = INT64_MAX, touched_bottom_ = INT64_MIN;
  int64_t touched_left_ = INT64_MAX, touched_right_ = INT64_MIN;
  PixelSurface surface_;
  const Region* clip_;
  SpanMixer mix_;
  int mode_;
  bool copy_;  // R2_COPYPEN: short spans are written in place
  // The clip band of the row last looked up, as rows usually come in order.
  int32_t band_top_ = 1;
  int32_t band_bottom_ = 0;
  BandRange band_;
};

template <class Visit>
void Raster::ForEachPiece(int64_t y, int64_t x0, int64_t x1, Visit&& visit) {
  if (y < 0 || y >= surface_.height) return;
  if (x0 < 0) x0 = 0;
  if (x1 > surface_.width) x1 = surface_.width;
  if (x0 >= x1) return;
  Touch(y, y + 1, x0, x1);
  if (!clip_) {
    visit(int32_t(x0), int32_t(x1));
    return;
  }
  if (y < band_top_ || y >= band_bottom_) FindBand(int32_t(y));
  const RECT* rects = clip_->rects.data();
  size_t k = band_.begin;
  // Bands of a mask's region can hold hundreds of spans: skip to the first
  // one that reaches x0 by halving.
  for (size_t n = band_.end - k; n > 8;) {
    size_t half = n / 2;
    if (rects[k + half].right <= x0) {
      k += half + 1;
      n -= half + 1;
    } else {
      n = half;
    }
  }
  for (; k < band_.end; ++k) {
    const RECT& r = rects[k];
    if (r.right <= x0) continue;
    if (r.left >= x1) break;
    visit(int32_t(x0 > r.left ? x0 : r.left), int32_t(x1 < r.right ? x1 : r.right));
  }
}

inline void Raster::Span(int64_t y, int64_t x0, int64_t x1, uint32_t pixel) {
  if (!clip_) {
    // The common unclipped case, kept small enough to inline.
    if (y < 0 || y >= surface_.height) return;
    x0 = x0 < 0 ? 0 : x0;
    x1 = x1 > surface_.width ? surface_.width : x1;
    if (x0 >= x1) return;
    Touch(y, y + 1, x0, x1);
    uint32_t* out = surface_.Row(int32_t(y)) + x0;
    size_t count = size_t(x1 - x0);
    if (copy_ && count <= 4) {
      for (size_t i = 0; i < count; ++i) out[i] = pixel;
      return;
    }
    mix_(out, count, pixel);
    return;
  }
  ForEachPiece(y, x0, x1, [&](int32_t a, int32_t b) { mix_(surface_.Row(int32_t(y)) + a, size_t(b - a), pixel); });
}

}  // namespace gdi
