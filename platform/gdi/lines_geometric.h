// Geometric pens: a path widened into outline pieces (one quadrilateral per
// segment, one piece per join and cap), all wound the same way, so that
// filling them together by the non-zero rule paints their union once.
#pragma once

#include <vector>

#include "platform/gdi/pen_brush.h"
#include "platform/gdi/polygon_fill.h"

namespace gdi {

struct PathPoint {
  double x;
  double y;
  // A sample of a curve: its joins are bevelled, as they are all but straight.
  bool smooth = false;
};

// The area whose pixels can be seen, in pixel-centre coordinates.
struct StrokeArea {
  double left, top, right, bottom;
  StrokeArea Grown(double by) const { return StrokeArea{left - by, top - by, right + by, bottom + by}; }
};

// Widens the path (pixel-centre coordinates) with the pen's width, caps,
// joins and dashes. A closed path has joins at every vertex and no caps.
// Dashes are only cut where they can reach the visible area.
std::vector<Contour> StrokeOutline(const std::vector<PathPoint>& path, bool closed, const PenShape& pen,
                                   const StrokeArea& visible);

}  // namespace gdi
