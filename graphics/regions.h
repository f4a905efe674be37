// Regions: a program's sets of pixels, each a GDI region of its own.
#pragma once

#include "X11/Xutil.h"
#include "platform/win32.h"

struct _XRegion {
  HRGN rgn = nullptr;
};

namespace xgraphics {

// A region made of the given rectangles (left, top, right, bottom), or null
// when GDI cannot make it.
Region RegionFromRects(const RECT* rects, size_t count);

}  // namespace xgraphics
