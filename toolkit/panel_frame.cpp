#include "toolkit/panel_frame.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

constexpr uint32_t kKeepPixel = 0x000000, kFillPixel = 0x000001, kBorderPixel = 0x000002;
constexpr int64_t kMostScratchPixels = int64_t(1) << 22;
constexpr int32_t kMostLineWidth = 32;
constexpr size_t kMostBorderRectangles = 64;
constexpr size_t kMostFrames = 16;

struct Box {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool Contains(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// How far beyond the panel's box an outline of width w can reach.
int32_t Reach(const PanelFrameKey& key) { return std::max(key.lineWidth, key.entryLineWidth) + 2; }

// The corner boxes, relative to the panel's top-left corner: top left, top
// right, bottom right, bottom left. Each holds its corner's quarter square
// and what lies beyond it outside the panel.
void CornerBoxes(const PanelFrameKey& key, Box out[4]) {
  const int32_t w = key.width, h = key.height, f = key.radius, pad = Reach(key);
  out[0] = Box{-pad, -pad, f, f};
  out[1] = Box{w - f, -pad, w + 1 + pad, f};
  out[2] = Box{w - f, h - f, w + 1 + pad, h + 1 + pad};
  out[3] = Box{-pad, h - f, f, h + 1 + pad};
}

// The fill's three bands, as the plain fill draws them.
bool InBands(const PanelFrameKey& key, int32_t x, int32_t y) {
  const int32_t w = key.width, h = key.height, f = key.radius;
  if (y >= f && y < h - f) return x >= 0 && x < w;
  return y >= 0 && y < h && x >= f && x < w - f;
}

struct Scratch {
  Display* display;
  Pixmap pixmap = None;
  GC gc = nullptr;
  ~Scratch() {
    if (gc) XFreeGC(display, gc);
    if (pixmap != None) XFreePixmap(display, pixmap);
  }
};

// The border pixels of one row as runs [x0, x1), added to the rectangles
// so that a run under one of the same columns ending on the row above
// lengthens it.
void AddBorderRun(std::vector<XRectangle>& rectangles, int32_t x0, int32_t x1, int32_t y) {
  for (XRectangle& r : rectangles)
    if (r.x == x0 && r.x + int32_t(r.width) == x1 && r.y + int32_t(r.height) == y) {
      ++r.height;
      return;
    }
  rectangles.push_back(XRectangle{short(x0), short(y), static_cast<unsigned short>(x1 - x0), 1});
}

// Sorts the scratch's pixels into the frame; false when they do not fit it.
bool Classify(const XImage& image, const PanelFrameKey& key, int32_t pad, PanelFrame& frame) {
  Box boxes[4];
  CornerBoxes(key, boxes);
  for (int c = 0; c < 4; ++c) {
    PanelFrame::Corner& corner = frame.corners[c];
    corner = PanelFrame::Corner{boxes[c].left, boxes[c].top, boxes[c].right - boxes[c].left,
                                boxes[c].bottom - boxes[c].top, {}};
    corner.classes.assign(size_t(corner.width) * size_t(corner.height), PanelFrame::kKeep);
  }
  for (int32_t sy = 0; sy < image.height; ++sy) {
    const auto* row = reinterpret_cast<const uint32_t*>(image.data + size_t(sy) * size_t(image.bytes_per_line));
    const int32_t y = sy - pad;
    int32_t runStart = 0;
    bool inRun = false;
    for (int32_t sx = 0; sx <= image.width; ++sx) {
      const int32_t x = sx - pad;
      const uint32_t pixel = sx < image.width ? row[sx] & 0xFFFFFFu : kKeepPixel;
      if (pixel != kKeepPixel && pixel != kFillPixel && pixel != kBorderPixel) return false;
      const uint8_t kind = pixel == kBorderPixel ? PanelFrame::kBorder
                           : pixel == kFillPixel ? PanelFrame::kFill
                                                 : PanelFrame::kKeep;
      int box = -1;
      for (int c = 0; c < 4 && sx < image.width; ++c)
        if (boxes[c].Contains(x, y)) box = c;
      const bool border = box < 0 && kind == PanelFrame::kBorder;
      if (inRun && !border) AddBorderRun(frame.border, runStart, x, y);
      if (!inRun && border) runStart = x;
      inRun = border;
      if (sx == image.width) break;
      if (box >= 0) {
        PanelFrame::Corner& corner = frame.corners[box];
        corner.classes[size_t(y - corner.y) * size_t(corner.width) + size_t(x - corner.x)] = kind;
      } else if (InBands(key, x, y) ? kind == PanelFrame::kKeep : kind == PanelFrame::kFill) {
        return false;
      }
    }
    if (frame.border.size() > kMostBorderRectangles) return false;
  }
  return true;
}

std::shared_ptr<const PanelFrame> BuildFrame(Display* display, GC caller, const PanelFrameKey& key,
                                             const PlainPanelDrawing& plain) {
  const int32_t pad = Reach(key);
  const int64_t width = int64_t(key.width) + 1 + 2 * pad, height = int64_t(key.height) + 1 + 2 * pad;
  if (key.lineWidth > kMostLineWidth || key.entryLineWidth > kMostLineWidth || width * height > kMostScratchPixels)
    return nullptr;
  Scratch scratch{display};
  scratch.pixmap = XCreatePixmap(display, 1, unsigned(width), unsigned(height), 32);
  if (scratch.pixmap == None) return nullptr;
  scratch.gc = XCreateGC(display, scratch.pixmap, 0, nullptr);
  if (!scratch.gc) return nullptr;
  XCopyGC(display, caller, GCLineWidth | GCCapStyle | GCJoinStyle | GCArcMode, scratch.gc);
  XSetForeground(display, scratch.gc, kKeepPixel);
  XFillRectangle(display, scratch.pixmap, scratch.gc, 0, 0, unsigned(width), unsigned(height));
  plain(display, scratch.pixmap, scratch.gc, kFillPixel, kBorderPixel, pad, pad, pad + key.width, pad + key.height);
  XImage* image = XGetImage(display, scratch.pixmap, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
  if (!image) return nullptr;
  auto frame = std::make_shared<PanelFrame>();
  const bool fits = image->bits_per_pixel == 32 && Classify(*image, key, pad, *frame);
  XDestroyImage(image);
  if (!fits) return nullptr;
  return frame;
}

struct CachedFrame {
  PanelFrameKey key;
  std::shared_ptr<const PanelFrame> frame;  // null: the key's pixels do not fit a frame
};

std::mutex& FrameLock() {
  static std::mutex lock;
  return lock;
}

std::vector<CachedFrame>& Frames() {
  static std::vector<CachedFrame> frames;
  return frames;
}

}  // namespace

std::shared_ptr<const PanelFrame> CachedPanelFrame(Display* display, GC caller, const PanelFrameKey& key,
                                                   const PlainPanelDrawing& plain) {
  {
    std::lock_guard lock(FrameLock());
    for (const CachedFrame& cached : Frames())
      if (cached.key == key) return cached.frame;
  }
  std::shared_ptr<const PanelFrame> frame = BuildFrame(display, caller, key, plain);
  std::lock_guard lock(FrameLock());
  std::vector<CachedFrame>& frames = Frames();
  if (frames.size() >= kMostFrames) frames.erase(frames.begin());
  frames.push_back(CachedFrame{key, frame});
  return frame;
}

bool PaintFrameCorners(Display* display, Drawable drawable, GC gc, const PanelFrame& frame, int x1, int y1,
                       uint32_t fill, uint32_t border) {
  Window root = 0;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, borderWidth = 0, depth = 0;
  if (!XGetGeometry(display, drawable, &root, &x, &y, &width, &height, &borderWidth, &depth)) return false;
  struct Read {
    XImage* image = nullptr;
    Box box;
  };
  Read reads[4];
  bool readable = true;
  for (int c = 0; c < 4 && readable; ++c) {
    const PanelFrame::Corner& corner = frame.corners[c];
    const int64_t left = std::max<int64_t>(int64_t(x1) + corner.x, 0);
    const int64_t top = std::max<int64_t>(int64_t(y1) + corner.y, 0);
    const int64_t right = std::min<int64_t>(int64_t(x1) + corner.x + corner.width, width);
    const int64_t bottom = std::min<int64_t>(int64_t(y1) + corner.y + corner.height, height);
    if (left >= right || top >= bottom) continue;
    reads[c].box = Box{int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)};
    reads[c].image = XGetImage(display, drawable, int(left), int(top), unsigned(right - left),
                               unsigned(bottom - top), AllPlanes, ZPixmap);
    readable = reads[c].image && reads[c].image->bits_per_pixel == 32;
  }
  for (int c = 0; c < 4; ++c) {
    XImage* image = reads[c].image;
    if (!image) continue;
    if (readable) {
      const PanelFrame::Corner& corner = frame.corners[c];
      const Box& box = reads[c].box;
      for (int32_t py = box.top; py < box.bottom; ++py) {
        auto* row = reinterpret_cast<uint32_t*>(image->data + size_t(py - box.top) * size_t(image->bytes_per_line));
        const uint8_t* classes = corner.classes.data() + size_t(py - y1 - corner.y) * size_t(corner.width);
        for (int32_t px = box.left; px < box.right; ++px) {
          const uint8_t kind = classes[px - x1 - corner.x];
          if (kind != PanelFrame::kKeep) row[px - box.left] = kind == PanelFrame::kFill ? fill : border;
        }
      }
      XPutImage(display, drawable, gc, image, 0, 0, box.left, box.top, unsigned(box.right - box.left),
                unsigned(box.bottom - box.top));
    }
    XDestroyImage(image);
  }
  return readable;
}
