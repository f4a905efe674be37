// DrawRoundedShape: a shape rendered once by the rasteriser, uploaded into
// a pixmap with the rectangles of its covered pixels, then copied through
// them on every request.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "tavrin/panel_aa.h"
#include "tavrin/rounded_shape.h"
#include "toolkit/shape_cache.h"
#include "toolkit/shape_clip.h"

namespace {

constexpr int kMinimumSide = 3;
constexpr int kMinimumDepth = 24;

RoundedShapeParams ShapeKey(int w, int h, int cornerRadius, const Rgb& fillTop, const Rgb& fillBottom,
                            const Rgb& borderRgb, double opacity, const Rgb* backdrop) {
  const ToolkitStyle& style = kToolkitStyle;
  RoundedShapeParams key;
  key.shapeWidth = w;
  key.shapeHeight = h;
  key.cornerRadius = std::min(cornerRadius, std::min(w, h) / 2);
  key.borderWidth = style.borderWidth;
  key.shadowOffset = style.shadowOffset;
  key.shadowBlur = style.shadowBlur;
  key.shadowOpacity = opacity * style.shadowOpacityScale;
  key.fillTop = fillTop;
  key.fillBottom = fillBottom;
  key.borderRgb = borderRgb;
  key.backdrop = backdrop != nullptr ? *backdrop : style.defaultBackdrop;
  return key;
}

// The upload goes through a GC of its own in its default state: through
// the caller's GC a clip or a raster function would be baked into the
// cached pixmap and into every later draw of the shape.
bool UploadPixels(Display* display, Pixmap pixmap, Visual* visual, int depth, ShapePixels& pixels, int32_t w,
                  int32_t h) {
  XImage* image = XCreateImage(display, visual, unsigned(depth), ZPixmap, 0, reinterpret_cast<char*>(pixels.data()),
                               unsigned(w), unsigned(h), 32, 0);
  if (image == nullptr) return false;
  image->byte_order = LSBFirst;
  GC uploadGc = XCreateGC(display, pixmap, 0, nullptr);
  XPutImage(display, pixmap, uploadGc, image, 0, 0, 0, 0, unsigned(w), unsigned(h));
  XFreeGC(display, uploadGc);
  // The pixel buffer stays with its vector; the image frees only itself.
  image->data = nullptr;
  XDestroyImage(image);
  return true;
}

// The rasteriser's buffers and the run list are kept for the next new
// shape: mapping fresh pages costs more than rasterising into them. Buffers
// beyond this many pixels go back after use rather than stay for the life
// of the thread.
constexpr size_t kKeptScratchPixels = size_t(1) << 21;

struct RenderScratch {
  ShapePixels pixels;
  std::vector<uint8_t> coverage;
  std::vector<MaskRun> runs;

  void Trim() {
    if (pixels.capacity() <= kKeptScratchPixels) return;
    ShapePixels().swap(pixels);
    std::vector<uint8_t>().swap(coverage);
    std::vector<MaskRun>().swap(runs);
  }
};

thread_local RenderScratch render_scratch;

// Trims on every way out, a length error or exhausted memory included.
struct ScratchLease {
  RenderScratch& scratch;
  ~ScratchLease() { scratch.Trim(); }
};

Pixmap DrawMask(Display* display, Drawable drawable, const std::vector<MaskRun>& runs, int32_t w, int32_t h) {
  const Pixmap mask = XCreatePixmap(display, drawable, unsigned(w), unsigned(h), 1);
  GC maskGc = XCreateGC(display, mask, 0, nullptr);
  XSetForeground(display, maskGc, 0);
  XFillRectangle(display, mask, maskGc, 0, 0, unsigned(w), unsigned(h));
  XSetForeground(display, maskGc, 1);
  for (const MaskRun& run : runs) {
    XFillRectangle(display, mask, maskGc, run.runStart, run.runRow, unsigned(run.runEnd - run.runStart), 1);
  }
  XFreeGC(display, maskGc);
  return mask;
}

void ClipToRuns(Display* display, Drawable drawable, const std::vector<MaskRun>& runs, ShapeCacheEntry& entry) {
  if (!ClipRectanglesFit(entry.width, entry.height)) {
    entry.maskPixmap = DrawMask(display, drawable, runs, entry.width, entry.height);
    return;
  }
  entry.clippedByRectangles = true;
  ClipRectanglesOfRuns(runs, entry.clipRectangles);
  entry.clipRectangles.shrink_to_fit();
}

// Renders and caches the shape; null when its image could not be made.
ShapeCacheEntry* RenderShape(Display* display, Drawable drawable, Visual* visual, int depth,
                             const RoundedShapeParams& key) {
  RenderScratch& scratch = render_scratch;
  const ScratchLease lease{scratch};
  ShapeCacheEntry entry;
  RasterizeRoundedShapeInto(key, scratch.pixels, &scratch.coverage, &entry.width, &entry.height);
  entry.padding = key.shadowOpacity > 0 ? std::abs(key.shadowOffset) + key.shadowBlur + 2 : 2;
  entry.shapePixmap = XCreatePixmap(display, drawable, unsigned(entry.width), unsigned(entry.height), unsigned(depth));
  if (!UploadPixels(display, entry.shapePixmap, visual, depth, scratch.pixels, entry.width, entry.height)) {
    XFreePixmap(display, entry.shapePixmap);
    return nullptr;
  }
  ExtractMaskRuns(scratch.coverage.data(), entry.width, entry.height, scratch.runs);
  ClipToRuns(display, drawable, scratch.runs, entry);
  return &StoreCachedShape(display, key, std::move(entry));
}

void Composite(Display* display, Drawable drawable, GC gc, ShapeCacheEntry& entry, int x1, int y1) {
  const int dx = x1 - entry.padding;
  const int dy = y1 - entry.padding;
  const bool clipped = entry.clippedByRectangles || entry.maskPixmap != None;
  if (entry.clippedByRectangles) {
    XSetClipRectangles(display, gc, dx, dy, entry.clipRectangles.data(), int(entry.clipRectangles.size()),
                       YXBanded);
  } else if (clipped) {
    XSetClipMask(display, gc, entry.maskPixmap);
    XSetClipOrigin(display, gc, dx, dy);
  }
  XCopyArea(display, entry.shapePixmap, drawable, gc, 0, 0, unsigned(entry.width), unsigned(entry.height), dx, dy);
  if (!clipped) return;
  XSetClipMask(display, gc, None);
  XSetClipOrigin(display, gc, 0, 0);
}

}  // namespace

bool DrawRoundedShape(Display* display, Drawable drawable, GC gc, int x1, int y1, int x2, int y2, int cornerRadius,
                      const Rgb* fillTop, const Rgb* fillBottom, const Rgb* borderRgb, double opacity,
                      const Rgb* backdrop) {
  const int64_t wide = int64_t(x2) - x1;
  const int64_t high = int64_t(y2) - y1;
  if (wide < kMinimumSide || high < kMinimumSide) return false;
  if (wide > INT32_MAX || high > INT32_MAX) return false;
  const int w = int(wide);
  const int h = int(high);
  if (fillTop == nullptr || fillBottom == nullptr || borderRgb == nullptr) return false;
  const int screen = DefaultScreen(display);
  Visual* visual = DefaultVisual(display, screen);
  const int depth = DefaultDepth(display, screen);
  if (visual == nullptr || visual->c_class != TrueColor || depth < kMinimumDepth) return false;
  const RoundedShapeParams key = ShapeKey(w, h, cornerRadius, *fillTop, *fillBottom, *borderRgb, opacity, backdrop);
  ShapeCacheEntry* entry = FindCachedShape(display, key);
  if (entry == nullptr) entry = RenderShape(display, drawable, visual, depth, key);
  if (entry == nullptr) return false;
  Composite(display, drawable, gc, *entry, x1, y1);
  return true;
}
