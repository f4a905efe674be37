// XPolygonRegion: the pixels XFillPolygon would fill, as a region. A pixel
// is inside when its centre is, by the even-odd or the winding rule; each row
// is sampled through the centres of its pixels.
#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/regions.h"

namespace {

struct Crossing {
  double x;
  int direction;  // +1 for an edge going down, -1 going up
  bool operator<(const Crossing& other) const { return x < other.x; }
};

// Where the polygon's edges cross the line y = centre.
std::vector<Crossing> CrossingsAt(const XPoint* points, int count, double centre) {
  std::vector<Crossing> crossings;
  for (int i = 0; i < count; ++i) {
    const XPoint& a = points[i];
    const XPoint& b = points[(i + 1) % count];
    if (a.y == b.y) continue;
    const bool down = a.y < b.y;
    const double top = down ? a.y : b.y, bottom = down ? b.y : a.y;
    if (centre < top || centre >= bottom) continue;
    const double x = a.x + (centre - a.y) * double(b.x - a.x) / double(b.y - a.y);
    crossings.push_back({x, down ? 1 : -1});
  }
  std::sort(crossings.begin(), crossings.end());
  return crossings;
}

// Pixels whose centres lie in [from, to).
void AddSpan(std::vector<RECT>& rects, double from, double to, int row) {
  const int left = int(std::ceil(from - 0.5)), right = int(std::ceil(to - 0.5));
  if (left < right) rects.push_back({left, row, right, row + 1});
}

}  // namespace

extern "C" Region XPolygonRegion(XPoint* points, int n, int fill_rule) {
  std::vector<RECT> rects;
  if (points && n >= 3) {
    short top = points[0].y, bottom = points[0].y;
    for (int i = 1; i < n; ++i) {
      top = std::min(top, points[i].y);
      bottom = std::max(bottom, points[i].y);
    }
    for (int row = top; row < bottom; ++row) {
      const std::vector<Crossing> crossings = CrossingsAt(points, n, row + 0.5);
      int winding = 0;
      for (size_t i = 0; i + 1 < crossings.size(); ++i) {
        winding += crossings[i].direction;
        const bool inside = fill_rule == WindingRule ? winding != 0 : (i % 2) == 0;
        if (inside) AddSpan(rects, crossings[i].x, crossings[i + 1].x, row);
      }
    }
  }
  return xgraphics::RegionFromRects(rects.data(), rects.size());
}
