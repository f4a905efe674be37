// XPutImage: straight into the drawable's pixels when the GC clips nothing,
// otherwise through a temporary bitmap and BitBlt so that the clip applies.
#include <algorithm>
#include <cstring>

#include "display/display.h"
#include "graphics/draw_state.h"
#include "graphics/gc.h"
#include "graphics/images.h"
#include "graphics/realise.h"
#include "graphics/sum32.h"
#include "platform/cpu_features.h"

namespace xgraphics {
namespace {

using xdisplay::DrawableRecord;

// The target rows or columns [first, last) of a span of `count` that start
// at `origin` and land inside [0, limit).
struct Range {
  int64_t first = 0;
  int64_t last = 0;
};

Range InsideSpan(int64_t origin, int64_t count, int64_t limit) {
  const int64_t first = std::clamp<int64_t>(-origin, 0, count);
  return Range{first, std::clamp<int64_t>(limit - origin, first, count)};
}

// `count` pixels of row sy of a 32-bit image from column sx on: source
// columns inside the image are copied without their top byte, the others
// are 0.
void CopyWordRow(uint32_t* out, const XImage& image, int64_t sx, int64_t sy, int64_t count) {
  if (!image.data || sy < 0 || sy >= image.height) {
    std::fill_n(out, count, 0u);
    return;
  }
  const Range inside = InsideSpan(sx, count, image.width);
  std::fill_n(out, inside.first, 0u);
  const auto* source =
      reinterpret_cast<const uint8_t*>(image.data) + sy * image.bytes_per_line + (sx + inside.first) * 4;
  CopyWordsWithoutTopByte(out + inside.first, source, size_t(inside.last - inside.first));
  std::fill(out + inside.last, out + count, 0u);
}

void CopyBitRow(uint32_t* out, const XImage& image, int64_t sx, int64_t sy, int64_t count) {
  for (int64_t i = 0; i < count; ++i) out[i] = ImageSourcePixel(image, sx + i, sy);
}

// The clipped transfer: the picture goes into a bitmap of its own and from
// there through the GC's clip region with SRCCOPY. The bitmap holds only the
// part of the request that lands on the target, since BitBlt writes nothing
// beyond it, so a huge request costs no more than the target.
int PutImageClipped(DrawableRecord& target, GC gc, const XImage& image, int src_x, int src_y, int dest_x,
                    int dest_y, uint32_t width, uint32_t height) {
  if (!target.dc) return 0;
  const Range rows = InsideSpan(dest_y, height, target.height);
  const Range columns = InsideSpan(dest_x, width, target.width);
  const int64_t shownWidth = columns.last - columns.first, shownHeight = rows.last - rows.first;
  DrawableRecord temporary;
  if (shownWidth > 0 && shownHeight > 0) {
    if (!xdisplay::CreateBackingStore(temporary, int32_t(shownWidth), int32_t(shownHeight))) return 0;
    PutImageDirect(temporary, image, src_x + columns.first, src_y + rows.first, 0, 0, uint32_t(shownWidth),
                   uint32_t(shownHeight));
  }
  DrawState state;
  BeginDraw(state, target, gc, false);
  if (temporary.dc)
    BitBlt(state.dc, int(dest_x + columns.first), int(dest_y + rows.first), int(shownWidth), int(shownHeight),
           temporary.dc, 0, 0, SRCCOPY);
  xdisplay::DiscardBackingStore(temporary);
  EndDraw(state);
  return 1;
}

bool ClipsNothing(GC gc) { return !gc || (gc->clip_mask == None && !gc->has_clip_rects); }

}  // namespace

void CopyWordsWithoutTopByteScalar(uint32_t* out, const uint8_t* source, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    uint32_t word;
    std::memcpy(&word, source + i * 4, sizeof(word));
    out[i] = word & 0x00FFFFFFu;
  }
}

void CopyWordsWithoutTopByte(uint32_t* out, const uint8_t* source, size_t count) {
  if (CpuSupportsAvx2()) {
    CopyWordsWithoutTopByteAvx2(out, source, count);
  } else {
    CopyWordsWithoutTopByteScalar(out, source, count);
  }
}

void PutImageDirect(DrawableRecord& target, const XImage& image, int64_t src_x, int64_t src_y, int64_t dest_x,
                    int64_t dest_y, uint32_t width, uint32_t height) {
  const Range rows = InsideSpan(dest_y, height, target.height);
  const Range columns = InsideSpan(dest_x, width, target.width);
  if (columns.first == columns.last) return;
  const auto copyRow = image.bits_per_pixel == 1 ? CopyBitRow : CopyWordRow;
  const int64_t count = columns.last - columns.first;
  for (int64_t r = rows.first; r < rows.last; ++r) {
    uint32_t* out = target.pixels + (dest_y + r) * target.width + dest_x + columns.first;
    copyRow(out, image, src_x + columns.first, src_y + r, count);
  }
}

void PutImageDirectPlain(DrawableRecord& target, const XImage& image, int64_t src_x, int64_t src_y,
                         int64_t dest_x, int64_t dest_y, uint32_t width, uint32_t height) {
  for (int64_t r = 0; r < height; ++r) {
    const int64_t dy = dest_y + r;
    if (dy < 0 || dy >= target.height) continue;
    for (int64_t c = 0; c < width; ++c) {
      const int64_t dx = dest_x + c;
      if (dx < 0 || dx >= target.width) continue;
      target.pixels[dy * target.width + dx] = ImageSourcePixel(image, src_x + c, src_y + r);
    }
  }
}

}  // namespace xgraphics

using namespace xgraphics;

extern "C" int XPutImage(Display*, Drawable drawable, GC gc, XImage* image, int src_x, int src_y, int dest_x,
                         int dest_y, unsigned int width, unsigned int height) {
  xdisplay::DisplayLockGuard lock;
  DrawableRecord* target = xdisplay::LookupDrawable(drawable);
  if (!target) return 0;
  if (gc && !(gc = LiveGc(gc))) return 0;
  if (!gc && xdisplay::CurrentDisplay()) gc = xdisplay::CurrentDisplay()->default_gc;
  if (!target->pixels || !image || !image->data) return 0;
  if (ClipsNothing(gc)) {
    PutImageDirect(*target, *image, src_x, src_y, dest_x, dest_y, width, height);
    // No bracket ran, so draw_count did not move: a region cached for the
    // target as a mask would be taken for its new content.
    DropCachedClipRegions(Pixmap(drawable));
    target->direct_writes = Sum32(target->direct_writes, 1);
    xdisplay::MarkChanged(*target, dest_x, dest_y, int64_t(dest_x) + width, int64_t(dest_y) + height);
    return 1;
  }
  return PutImageClipped(*target, gc, *image, src_x, src_y, dest_x, dest_y, width, height);
}
