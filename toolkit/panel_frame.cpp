#include "toolkit/panel_frame.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <utility>

namespace {

constexpr uint32_t kKeepPixel = 0x000000, kFillPixel = 0x000001, kBorderPixel = 0x000002;
constexpr int64_t kMostScratchPixels = int64_t(1) << 22;
constexpr int32_t kMostLineWidth = 32;
constexpr size_t kMostBorderRectangles = 64;
constexpr size_t kMostFrames = 16;
constexpr int64_t kRowsRead = 32;

struct Box {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool Contains(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// How far beyond the panel's box its lines can reach: the pies are drawn
// with the caller's line width, the outline with the style's, and a wide
// line reaches half its width to each side and past its ends. A width
// below 0 draws with the one-pixel pen, as 0 does.
int32_t Reach(const PanelFrameKey& key) { return std::max({key.lineWidth, key.entryLineWidth, 0}) + 2; }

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

uint8_t KindOf(uint32_t pixel) {
  switch (pixel & 0xFFFFFFu) {
    case kKeepPixel:
      return PanelFrame::kKeep;
    case kFillPixel:
      return PanelFrame::kFill;
    case kBorderPixel:
      return PanelFrame::kBorder;
    default:
      return 0xFF;
  }
}

// Whether every word of [begin, end) is `pixel` (in its colour bits).
bool AllAre(const uint32_t* begin, const uint32_t* end, uint32_t pixel) {
  uint32_t differ = 0;
  for (const uint32_t* p = begin; p < end; ++p) differ |= (*p ^ pixel) & 0xFFFFFFu;
  return differ == 0;
}

// One row of the scratch (x from -pad), outside the corner boxes, from x0 to
// x1 where the fill's bands are `inBands` all along: border pixels extend
// the row's runs; false for a fill pixel outside the bands or a kept one
// inside them.
bool SortPiece(const uint32_t* row, int32_t pad, int32_t x0, int32_t x1, bool inBands,
               std::vector<std::pair<int32_t, int32_t>>& runs) {
  const uint8_t expected = inBands ? PanelFrame::kFill : PanelFrame::kKeep;
  if (AllAre(row + x0 + pad, row + x1 + pad, inBands ? kFillPixel : kKeepPixel)) return true;
  for (int32_t x = x0; x < x1; ++x) {
    const uint8_t kind = KindOf(row[x + pad]);
    if (kind == PanelFrame::kBorder) {
      if (!runs.empty() && runs.back().second == x)
        ++runs.back().second;
      else
        runs.emplace_back(x, x + 1);
    } else if (kind != expected) {
      return false;
    }
  }
  return true;
}

// Empty corner boxes of the key, every pixel kept.
void StartFrame(const PanelFrameKey& key, PanelFrame& frame) {
  Box boxes[4];
  CornerBoxes(key, boxes);
  for (int c = 0; c < 4; ++c) {
    PanelFrame::Corner& corner = frame.corners[c];
    corner = PanelFrame::Corner{boxes[c].left, boxes[c].top, boxes[c].right - boxes[c].left,
                                boxes[c].bottom - boxes[c].top, {}};
    corner.classes.assign(size_t(corner.width) * size_t(corner.height), PanelFrame::kKeep);
  }
}

// Sorts the scratch's rows held in `image`, the first of them row
// `firstRow`, into the frame; false when they do not fit it. Each row is
// cut where the corner boxes and the bands begin and end, so that every
// piece lies wholly inside or outside each of them.
bool SortRows(const XImage& image, int32_t firstRow, const PanelFrameKey& key, int32_t pad, PanelFrame& frame) {
  Box boxes[4];
  CornerBoxes(key, boxes);
  const int32_t w = key.width, f = key.radius;
  const int32_t cuts[] = {-pad, 0, f, w - f, w, image.width - pad};
  std::vector<std::pair<int32_t, int32_t>> runs;
  for (int32_t sy = 0; sy < image.height; ++sy) {
    const auto* row = reinterpret_cast<const uint32_t*>(image.data + size_t(sy) * size_t(image.bytes_per_line));
    const int32_t y = firstRow + sy - pad;
    runs.clear();
    for (size_t k = 0; k + 1 < std::size(cuts); ++k) {
      const int32_t x0 = cuts[k], x1 = cuts[k + 1];
      int box = -1;
      for (int c = 0; c < 4; ++c)
        if (boxes[c].Contains(x0, y)) box = c;
      if (box < 0) {
        if (!SortPiece(row, pad, x0, x1, InBands(key, x0, y), runs)) return false;
        continue;
      }
      PanelFrame::Corner& corner = frame.corners[box];
      for (int32_t x = x0; x < x1; ++x) {
        const uint8_t kind = KindOf(row[x + pad]);
        if (kind > PanelFrame::kBorder) return false;
        corner.classes[size_t(y - corner.y) * size_t(corner.width) + size_t(x - corner.x)] = kind;
      }
    }
    for (auto [x0, x1] : runs) AddBorderRun(frame.border, x0, x1, y);
    if (frame.border.size() > kMostBorderRectangles) return false;
  }
  return true;
}

std::shared_ptr<const PanelFrame> BuildFrame(Display* display, GC caller, const PanelFrameKey& key,
                                             const PlainPanelDrawing& plain) {
  // The line widths are bounded before the reach is worked out from them.
  if (key.lineWidth > kMostLineWidth || key.entryLineWidth > kMostLineWidth) return nullptr;
  const int32_t pad = Reach(key);
  const int64_t width = int64_t(key.width) + 1 + 2 * pad, height = int64_t(key.height) + 1 + 2 * pad;
  if (width * height > kMostScratchPixels) return nullptr;
  Scratch scratch{display};
  scratch.pixmap = XCreatePixmap(display, 1, unsigned(width), unsigned(height), 32);
  if (scratch.pixmap == None) return nullptr;
  scratch.gc = XCreateGC(display, scratch.pixmap, 0, nullptr);
  if (!scratch.gc) return nullptr;
  XCopyGC(display, caller, GCLineWidth | GCCapStyle | GCJoinStyle | GCArcMode, scratch.gc);
  XSetForeground(display, scratch.gc, kKeepPixel);
  XFillRectangle(display, scratch.pixmap, scratch.gc, 0, 0, unsigned(width), unsigned(height));
  plain(display, scratch.pixmap, scratch.gc, kFillPixel, kBorderPixel, pad, pad, pad + key.width, pad + key.height);
  auto frame = std::make_shared<PanelFrame>();
  StartFrame(key, *frame);
  // Read a few rows at a time, so that the copy adds little to the scratch.
  for (int64_t first = 0; first < height; first += kRowsRead) {
    const int64_t rows = std::min<int64_t>(kRowsRead, height - first);
    XImage* image =
        XGetImage(display, scratch.pixmap, 0, int(first), unsigned(width), unsigned(rows), AllPlanes, ZPixmap);
    if (!image) return nullptr;
    const bool fits = image->bits_per_pixel == 32 && SortRows(*image, int32_t(first), key, pad, *frame);
    XDestroyImage(image);
    if (!fits) return nullptr;
  }
  return frame;
}

struct CachedFrame {
  PanelFrameKey key;
  bool built = false;
  std::shared_ptr<const PanelFrame> frame;  // null: not built, or the key's pixels do not fit a frame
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
    std::vector<CachedFrame>& frames = Frames();
    auto found = std::find_if(frames.begin(), frames.end(), [&](const CachedFrame& c) { return c.key == key; });
    if (found == frames.end()) {
      // A size drawn once may never come again: only the second draw pays
      // for the frame.
      if (frames.size() >= kMostFrames) frames.erase(frames.begin());
      frames.push_back(CachedFrame{key, false, nullptr});
      return nullptr;
    }
    if (found->built) return found->frame;
  }
  std::shared_ptr<const PanelFrame> frame = BuildFrame(display, caller, key, plain);
  std::lock_guard lock(FrameLock());
  for (CachedFrame& cached : Frames())
    if (cached.key == key) cached = CachedFrame{key, true, frame};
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
