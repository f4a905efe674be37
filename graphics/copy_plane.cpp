// XCopyPlane: one bit plane of the source drawn into the destination as the
// foreground where it is set and the background where it is not, through
// the GC's clip region and function. The plane becomes a monochrome pattern
// brush whose origin puts the source block's corner on the destination's,
// painted with PatBlt over the part of the block that the source covers.
#include <algorithm>
#include <bit>

#include "display/display.h"
#include "graphics/draw_state.h"
#include "graphics/fill_style.h"
#include "graphics/realise.h"

using xdisplay::DisplayLockGuard;
using namespace xgraphics;

namespace {

void PaintPlane(const DrawBracket& bracket, const _XGC& gc, HBITMAP plane, int64_t x, int64_t y, int32_t width,
                int32_t height) {
  HBRUSH brush = CreatePatternBrush(plane);
  if (!brush) return;
  {
    SelectedPatternBrush selected(bracket.dc(), brush, int(x), int(y));
    PatBlt(bracket.dc(), int(x), int(y), width, height, PatBltOperation(RasterOpFor(gc.function)));
  }
  DeleteObject(brush);
}

}  // namespace

// A plane that is not exactly one bit draws nothing and gives 0.
extern "C" int XCopyPlane(Display*, Drawable source, Drawable destination, GC gc, int src_x, int src_y,
                          unsigned int width, unsigned int height, int dest_x, int dest_y, uint32_t plane) {
  if (!std::has_single_bit(plane)) return 0;
  DisplayLockGuard lock;
  xdisplay::DrawableRecord* from = xdisplay::LookupDrawable(source);
  DrawTarget target = ResolveDrawTarget(destination, gc);
  if (!from || !from->pixels || !target) return 0;
  DrawBracket bracket(*target.drawable, target.gc, false);
  int64_t left = std::max<int64_t>(src_x, 0), top = std::max<int64_t>(src_y, 0);
  int64_t right = std::min<int64_t>(int64_t(src_x) + width, from->width);
  int64_t bottom = std::min<int64_t>(int64_t(src_y) + height, from->height);
  if (left >= right || top >= bottom) return 1;
  int32_t w = int32_t(right - left), h = int32_t(bottom - top);
  HBITMAP bits = InvertedPlaneBitmap(*from, int32_t(left), int32_t(top), w, h, plane);
  if (!bits) return 1;
  PaintPlane(bracket, *target.gc, bits, int64_t(dest_x) + (left - src_x), int64_t(dest_y) + (top - src_y), w, h);
  DeleteObject(bits);
  return 1;
}
