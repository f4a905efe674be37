#include <vector>

#include "display/display.h"
#include "graphics/draw_state.h"
#include "graphics/sum32.h"

namespace xgraphics {
namespace {

void AddRectangle(HRGN region, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  HRGN piece = CreateRectRgn(left, top, right, bottom);
  CombineRgn(region, region, piece, RGN_OR);
  DeleteObject(piece);
}

// Every non-zero word of the mask is inside, whatever its depth; each row
// contributes its maximal runs of such words as one-row rectangles.
void AddMaskRuns(HRGN region, const xdisplay::DrawableRecord& mask, int32_t dx, int32_t dy) {
  for (int32_t y = 0; y < mask.height; ++y) {
    const uint32_t* row = mask.pixels + size_t(y) * size_t(mask.width);
    int32_t x = 0;
    while (x < mask.width) {
      while (x < mask.width && row[x] == 0) ++x;
      if (x == mask.width) break;
      int32_t start = x;
      while (x < mask.width && row[x] != 0) ++x;
      AddRectangle(region, Sum32(start, dx), Sum32(y, dy), Sum32(x, dx), Sum32(y, dy, 1));
    }
  }
}

HRGN RegionFromMask(const _XGC& gc) {
  const xdisplay::DrawableRecord* mask = xdisplay::LookupDrawable(gc.clip_mask);
  if (!mask || !mask->pixels) return nullptr;
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  if (region && mask->width > 0 && mask->height > 0)
    AddMaskRuns(region, *mask, gc.clip_x_origin, gc.clip_y_origin);
  return region;
}

// One region from the whole list, which costs a constant a rectangle in any
// order, where a union per rectangle would grow with the region.
HRGN RegionFromRectangles(const _XGC& gc) {
  std::vector<char> bytes(sizeof(RGNDATAHEADER) + gc.clip_rects.size() * sizeof(RECT));
  auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
  data->rdh = RGNDATAHEADER{sizeof(RGNDATAHEADER), RDH_RECTANGLES, DWORD(gc.clip_rects.size()), 0, RECT{}};
  RECT* rects = reinterpret_cast<RECT*>(data->Buffer);
  for (size_t i = 0; i < gc.clip_rects.size(); ++i) {
    const XRectangle& r = gc.clip_rects[i];
    int32_t left = Sum32(r.x, gc.clip_x_origin);
    int32_t top = Sum32(r.y, gc.clip_y_origin);
    rects[i] = RECT{left, top, Sum32(left, r.width), Sum32(top, r.height)};
  }
  return ExtCreateRegion(nullptr, DWORD(bytes.size()), data);
}

}  // namespace

HRGN BuildClipRegion(GC gc) {
  if (gc->clip_mask != None) return RegionFromMask(*gc);
  if (gc->has_clip_rects) return RegionFromRectangles(*gc);
  return nullptr;
}

}  // namespace xgraphics
