#include "platform/gdi/raster.h"

namespace gdi {

Raster::Raster(const DeviceContext& dc, int mode)
    : surface_(dc.surface), clip_(dc.clip.get()), mix_(MixerFor(mode)), copy_(mode == R2_COPYPEN) {}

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
  bool seen = false;
  ForEachPiece(y, x, x + 1, [&](int32_t, int32_t) { seen = true; });
  return seen;
}

}  // namespace gdi
