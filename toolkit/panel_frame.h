// The plain rounded panel's corners and outline, kept as the pixels that
// drawing leaves, so that a panel of a size drawn before costs a few reads
// and puts of its corners and a few rectangles of its sides instead of its
// arcs and lines.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "X11/Xlib.h"

// What decides the frame's pixels, apart from where it is drawn: the
// panel's size and corner radius, the outline's width, the line width the
// fill is drawn with (the caller's) and the GC's cap, join and arc modes.
struct PanelFrameKey {
  int32_t width = 0, height = 0, radius = 0, lineWidth = 0, entryLineWidth = 0;
  int32_t capStyle = 0, joinStyle = 0, arcMode = 0;
  bool operator==(const PanelFrameKey&) const = default;
};

// Relative to the panel's top-left corner. Each corner box holds, row by
// row, what the plain drawing leaves there: kKeep, kFill or kBorder. The
// boxes meet neither the fill's bands nor the border rectangles, which hold
// every border pixel outside them; every fill pixel outside them lies in
// the bands.
struct PanelFrame {
  enum : uint8_t { kKeep, kFill, kBorder };
  struct Corner {
    int32_t x = 0, y = 0, width = 0, height = 0;
    std::vector<uint8_t> classes;
  };
  Corner corners[4];
  std::vector<XRectangle> border;
};

// Draws the plain panel from (x1, y1) with the given fill and border pixels
// through a GC that copies, fills solid and writes every plane.
using PlainPanelDrawing =
    std::function<void(Display*, Drawable, GC, uint32_t fill, uint32_t border, int x1, int y1, int x2, int y2)>;

// The frame of the key, made at its second use by drawing the plain panel
// into a pixmap through a GC that takes the caller's line attributes; null
// at the first use, and when the panel is too large to keep or its pixels do
// not fit that form.
std::shared_ptr<const PanelFrame> CachedPanelFrame(Display* display, GC caller, const PanelFrameKey& key,
                                                   const PlainPanelDrawing& plain);

// Paints the frame's corners at (x1, y1): reads each corner box, sets its
// fill and border pixels and puts it back. False, with nothing drawn, when
// a corner cannot be read as 32-bit pixels.
bool PaintFrameCorners(Display* display, Drawable drawable, GC gc, const PanelFrame& frame, int x1, int y1,
                       uint32_t fill, uint32_t border);
