#include "platform/gdi/raster.h"

#include <algorithm>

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

void Raster::Rows(int64_t top, int64_t bottom, int64_t x0, int64_t x1, uint32_t pixel) {
  top = std::max<int64_t>(top, 0);
  bottom = std::min<int64_t>(bottom, surface_.height);
  if (top < bottom && WholeRowsEndToEnd(x0, x1)) {
    Touch(top, bottom, 0, surface_.width);
    mix_(surface_.Row(int32_t(top)), size_t(bottom - top) * size_t(surface_.width), pixel);
    return;
  }
  for (int64_t y = top; y < bottom; ++y) Span(y, x0, x1, pixel);
}

}  // namespace gdi
