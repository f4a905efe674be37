#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "graphics/drawing.h"
#include "graphics/sum32.h"

namespace xgraphics {
namespace {

// Round half away from zero into the 32-bit range.
int32_t RoundToInt(double value) {
  constexpr double kLow = std::numeric_limits<int32_t>::min();
  constexpr double kHigh = std::numeric_limits<int32_t>::max();
  return int32_t(std::clamp(std::round(value), kLow, kHigh));
}

POINT PointOnEllipse(double cx, double cy, double rx, double ry, double angle) {
  return {RoundToInt(cx + rx * std::cos(angle)), RoundToInt(cy - ry * std::sin(angle))};
}

}  // namespace

std::vector<POINT> AbsolutePoints(const XPoint* points, int npoints, int mode) {
  std::vector<POINT> absolute(size_t(std::max(npoints, 0)));
  for (size_t i = 0; i < absolute.size(); ++i) {
    absolute[i] = {points[i].x, points[i].y};
    if (mode == CoordModePrevious && i > 0)
      absolute[i] = {Sum32(absolute[i - 1].x, points[i].x), Sum32(absolute[i - 1].y, points[i].y)};
  }
  return absolute;
}

ArcPoints ArcEndpoints(int32_t x, int32_t y, uint32_t width, uint32_t height, int32_t angle1, int32_t angle2) {
  double rx = width * 0.5;
  double ry = height * 0.5;
  double cx = x + rx;
  double cy = y + ry;
  double a1 = ((angle1 * 0.015625) * std::numbers::pi) / 180;
  double a2 = (Sum32(angle1, angle2) * 0.015625 * std::numbers::pi) / 180;
  ArcPoints points{PointOnEllipse(cx, cy, rx, ry, a1), PointOnEllipse(cx, cy, rx, ry, a2)};
  if (angle2 != 0 && points.end.x == points.start.x && points.end.y == points.start.y)
    points.end.x = Sum32(points.end.x, 1);
  return points;
}

}  // namespace xgraphics
