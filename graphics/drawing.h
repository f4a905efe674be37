// Helpers that the drawing calls share: absolute point lists and the end
// points that GDI's arc calls expect for X arc angles.
#pragma once

#include <cstdint>
#include <vector>

#include "X11/Xlib.h"
#include "platform/win32.h"

namespace xgraphics {

// 360 degrees in the 1/64 degree units of X arcs.
inline constexpr int64_t kFullCircle = 360 * 64;

// The points as absolute 32-bit pairs: with CoordModePrevious every point
// after the first is relative to the one before; any other mode is absolute.
std::vector<POINT> AbsolutePoints(const XPoint* points, int npoints, int mode);

struct ArcPoints {
  POINT start;
  POINT end;
};
// Where the arc of the box (x, y, width, height) starts at angle1 and ends
// after angle2, counter-clockwise from three o'clock in 1/64 degree. Equal
// points for a non-zero extent are moved one pixel apart, because GDI draws
// the whole ellipse for equal points.
ArcPoints ArcEndpoints(int32_t x, int32_t y, uint32_t width, uint32_t height, int32_t angle1, int32_t angle2);

}  // namespace xgraphics
