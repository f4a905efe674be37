// DrawRoundedShape: a shape rendered once by the rasteriser, uploaded into
// a pixmap with a 1-bit mask of its covered pixels, then composited through
// the mask on every request.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "tavrin/panel_aa.h"
#include "tavrin/rounded_shape.h"
#include "toolkit/shape_cache.h"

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

thread_local std::vector<MaskRun> mask_runs;

Pixmap DrawMask(Display* display, Drawable drawable, const std::vector<uint8_t>& coverage, int32_t w, int32_t h) {
  const Pixmap mask = XCreatePixmap(display, drawable, unsigned(w), unsigned(h), 1);
  GC maskGc = XCreateGC(display, mask, 0, nullptr);
  XSetForeground(display, maskGc, 0);
  XFillRectangle(display, mask, maskGc, 0, 0, unsigned(w), unsigned(h));
  XSetForeground(display, maskGc, 1);
  ExtractMaskRuns(coverage.data(), w, h, mask_runs);
  for (const MaskRun& run : mask_runs) {
    XFillRectangle(display, mask, maskGc, run.runStart, run.runRow, unsigned(run.runEnd - run.runStart), 1);
  }
  XFreeGC(display, maskGc);
  return mask;
}

// Renders and caches the shape; null when its image could not be made.
const ShapeCacheEntry* RenderShape(Display* display, Drawable drawable, Visual* visual, int depth,
                                   const RoundedShapeParams& key) {
  std::vector<uint8_t> coverage;
  ShapeCacheEntry entry;
  ShapePixels pixels = RasterizeRoundedShape(key, &coverage, &entry.width, &entry.height);
  entry.padding = key.shadowOpacity > 0 ? std::abs(key.shadowOffset) + key.shadowBlur + 2 : 2;
  entry.shapePixmap = XCreatePixmap(display, drawable, unsigned(entry.width), unsigned(entry.height), unsigned(depth));
  if (!UploadPixels(display, entry.shapePixmap, visual, depth, pixels, entry.width, entry.height)) {
    XFreePixmap(display, entry.shapePixmap);
    return nullptr;
  }
  entry.maskPixmap = DrawMask(display, drawable, coverage, entry.width, entry.height);
  return &StoreCachedShape(display, key, entry);
}

void Composite(Display* display, Drawable drawable, GC gc, const ShapeCacheEntry& entry, int x1, int y1) {
  const int dx = x1 - entry.padding;
  const int dy = y1 - entry.padding;
  if (entry.maskPixmap == None) {
    XCopyArea(display, entry.shapePixmap, drawable, gc, 0, 0, unsigned(entry.width), unsigned(entry.height), dx, dy);
    return;
  }
  XSetClipMask(display, gc, entry.maskPixmap);
  XSetClipOrigin(display, gc, dx, dy);
  XCopyArea(display, entry.shapePixmap, drawable, gc, 0, 0, unsigned(entry.width), unsigned(entry.height), dx, dy);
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
  const ShapeCacheEntry* entry = FindCachedShape(display, key);
  if (entry == nullptr) entry = RenderShape(display, drawable, visual, depth, key);
  if (entry == nullptr) return false;
  Composite(display, drawable, gc, *entry, x1, y1);
  return true;
}
