#include "platform/gdi/raster.h"

#include <algorithm>
#include <emmintrin.h>

namespace gdi {

Raster::Raster(const DeviceContext& dc, int mode)
    : dc_(dc), surface_(dc.surface), clip_(dc.clip.get()), mix_(MixerFor(mode)), mode_(mode), copy_(mode == R2_COPYPEN) {}

Raster::~Raster() {
  if (touched_left_ >= touched_right_ || touched_top_ >= touched_bottom_) return;
  dc_.NoteDrawn(DrawnBox{int32_t(touched_left_), int32_t(touched_top_), int32_t(touched_right_),
                         int32_t(touched_bottom_)});
}

void Raster::FindBand(int32_t y) {
  band_ = clip_->BandAt(y);
  if (band_.Empty()) {
    // A row outside every band: remembered for this row only.
    band_top_ = y;
    band_bottom_ = y + 1;
    return;
  }
  band_top_ = clip_->rects[band_.begin].top;
  band_bottom_ = clip_->rects[band_.begin].bottom;
}

bool Raster::Visible(int64_t x, int64_t y) {
  if (x < 0 || y < 0 || x >= surface_.width || y >= surface_.height) return false;
  return !clip_ || clip_->Contains(int(x), int(y));
}

namespace {

// One row of a narrow copy, as overlapping 16-byte stores; count is 4 to 16.
inline void FillNarrowRow(uint32_t* out, size_t count, __m128i word) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), word);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + count - 4), word);
  if (count <= 8) return;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), word);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + count - 8), word);
}

}  // namespace

void Raster::Rows(int64_t top, int64_t bottom, int64_t x0, int64_t x1, uint32_t pixel) {
  top = std::max<int64_t>(top, 0);
  bottom = std::min<int64_t>(bottom, surface_.height);
  if (top < bottom && WholeRowsEndToEnd(x0, x1)) {
    Touch(top, bottom, 0, surface_.width);
    mix_(surface_.Row(int32_t(top)), size_t(bottom - top) * size_t(surface_.width), pixel);
    return;
  }
  if (top < bottom && CopiesUnclipped()) {
    CopyNarrowRows(top, bottom, std::max<int64_t>(x0, 0), std::min<int64_t>(x1, surface_.width), pixel);
    return;
  }
  for (int64_t y = top; y < bottom; ++y) Span(y, x0, x1, pixel);
}

// The rows Span would write one by one, for copies up to 16 words wide
// without a clip: the box is touched once and each row is a few stores, as
// the columns beside a picture and the borders of panels come in thousands
// of such rows.
void Raster::CopyNarrowRows(int64_t top, int64_t bottom, int64_t x0, int64_t x1, uint32_t pixel) {
  if (x0 >= x1) return;
  const size_t count = size_t(x1 - x0);
  if (count < 4 || count > 16) {
    for (int64_t y = top; y < bottom; ++y) Span(y, x0, x1, pixel);
    return;
  }
  Touch(top, bottom, x0, x1);
  const __m128i word = _mm_set1_epi32(int(pixel & kColorBits));
  uint32_t* row = surface_.Row(int32_t(top)) + x0;
  for (int64_t y = top; y < bottom; ++y, row += surface_.stride) FillNarrowRow(row, count, word);
}

}  // namespace gdi
