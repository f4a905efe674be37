// The shape cache: keys are all eleven fields of the shape's parameters;
// the map is emptied whole at its limit.
//
// Pixmap ids start again from the bottom when a display is closed and
// another opened, so an entry is checked before it is used or freed: its
// pixmaps must still exist with the entry's size and depths. An entry that
// fails the check belongs to a closed display; it is dropped without
// freeing ids that may now name someone else's pixmaps.
#include "toolkit/shape_cache.h"

#include <functional>
#include <unordered_map>
#include <utility>

namespace {

constexpr size_t kShapeLimit = 1024;

bool SameRgb(const Rgb& a, const Rgb& b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

struct ShapeKeyEqual {
  bool operator()(const RoundedShapeParams& a, const RoundedShapeParams& b) const {
    return a.shapeWidth == b.shapeWidth && a.shapeHeight == b.shapeHeight && a.cornerRadius == b.cornerRadius &&
           a.borderWidth == b.borderWidth && a.shadowOffset == b.shadowOffset && a.shadowBlur == b.shadowBlur &&
           a.shadowOpacity == b.shadowOpacity && SameRgb(a.fillTop, b.fillTop) &&
           SameRgb(a.fillBottom, b.fillBottom) && SameRgb(a.borderRgb, b.borderRgb) &&
           SameRgb(a.backdrop, b.backdrop);
  }
};

struct ShapeKeyHash {
  size_t operator()(const RoundedShapeParams& k) const {
    constexpr uint64_t kPrime = 0x100000001b3ull;
    uint64_t h = 0x14650fb0739d0383ull;
    for (int32_t v : {k.shapeWidth, k.shapeHeight, k.cornerRadius, k.borderWidth, k.shadowOffset, k.shadowBlur}) {
      h = (h ^ uint64_t(int64_t(v))) * kPrime;
    }
    if (k.shadowOpacity != 0.0) h ^= std::hash<double>{}(k.shadowOpacity);
    h *= kPrime;
    for (const Rgb* c : {&k.fillTop, &k.fillBottom, &k.borderRgb, &k.backdrop}) {
      const uint32_t packed = uint32_t(c->red) << 16 | uint32_t(c->green) << 8 | uint32_t(c->blue);
      h = (h ^ uint64_t(int64_t(int32_t(packed)))) * kPrime;
    }
    return size_t(h);
  }
};

using ShapeMap = std::unordered_map<RoundedShapeParams, ShapeCacheEntry, ShapeKeyHash, ShapeKeyEqual>;

// Released at process exit without freeing the pixmaps: by then the display
// that owns them is gone.
ShapeMap& Shapes() {
  static ShapeMap shapes;
  return shapes;
}

bool HasGeometry(Display* display, Pixmap pixmap, int32_t w, int32_t h, unsigned depth) {
  Window root = None;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, actualDepth = 0;
  if (!XGetGeometry(display, pixmap, &root, &x, &y, &width, &height, &border, &actualDepth)) return false;
  return width == unsigned(w) && height == unsigned(h) && actualDepth == depth;
}

bool StillLive(Display* display, const ShapeCacheEntry& entry) {
  const unsigned depth = unsigned(DefaultDepth(display, DefaultScreen(display)));
  if (!HasGeometry(display, entry.shapePixmap, entry.width, entry.height, depth)) return false;
  return entry.maskPixmap == None || HasGeometry(display, entry.maskPixmap, entry.width, entry.height, 1);
}

void FreeEveryShape(Display* display, ShapeMap& shapes) {
  for (const auto& [key, entry] : shapes) {
    if (!StillLive(display, entry)) continue;
    XFreePixmap(display, entry.shapePixmap);
    if (entry.maskPixmap != None) XFreePixmap(display, entry.maskPixmap);
  }
  shapes.clear();
}

}  // namespace

ShapeCacheEntry* FindCachedShape(Display* display, const RoundedShapeParams& key) {
  ShapeMap& shapes = Shapes();
  auto found = shapes.find(key);
  if (found == shapes.end()) return nullptr;
  if (StillLive(display, found->second)) return &found->second;
  shapes.erase(found);
  return nullptr;
}

ShapeCacheEntry& StoreCachedShape(Display* display, const RoundedShapeParams& key, ShapeCacheEntry&& entry) {
  ShapeMap& shapes = Shapes();
  if (shapes.size() > kShapeLimit) FreeEveryShape(display, shapes);
  return shapes.insert_or_assign(key, std::move(entry)).first->second;
}

size_t CachedShapeCount() { return Shapes().size(); }
