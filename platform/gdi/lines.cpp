// LineTo and Polyline: cosmetic pens by the diamond rule, each line's last
// pixel left out; geometric pens as the filled outline of the whole path.
#include "platform/gdi/lines.h"

#include <algorithm>

#include "platform/gdi/lines_cosmetic.h"
#include "platform/gdi/lines_geometric.h"
#include "platform/gdi/raster.h"
#include "platform/kernel/kernel32.h"

namespace gdi {

bool InCoordinateRange(int64_t v) { return v >= -kMaxCoordinate && v <= kMaxCoordinate; }

bool PointsInRange(const POINT* points, int count) {
  for (int i = 0; i < count; ++i)
    if (!InCoordinateRange(points[i].x) || !InCoordinateRange(points[i].y)) return false;
  return true;
}

namespace {

void FillOutline(Raster& raster, const std::vector<Contour>& contours, uint32_t pixel) {
  FillContours(contours, FillRule::NonZero, 0, raster.Height(),
               [&](int64_t y, int64_t x0, int64_t x1) { raster.Span(y, x0, x1, pixel); });
}

void DrawPath(DeviceContext& dc, const POINT* points, int count) {
  PenShape pen = DescribePen(dc.pen, dc.bk_mode);
  Raster raster(dc, dc.rop2);
  if (pen.kind == PenKind::Null || !raster.Usable()) return;
  if (pen.kind == PenKind::Geometric) {
    std::vector<PathPoint> path;
    for (int i = 0; i < count; ++i) path.push_back(PathPoint{double(points[i].x), double(points[i].y)});
    StrokeArea visible{0, 0, double(raster.Width()), double(raster.Height())};
    FillOutline(raster, StrokeOutline(path, false, pen, visible), pen.pixel);
    return;
  }
  if (pen.dashes.empty() && count == 2 && points[0].y == points[1].y && points[0].x != points[1].x) {
    // A solid level line is one span: the pixels the walk would visit one
    // by one, from the first point up to the last, left out.
    int64_t x0 = points[0].x, x1 = points[1].x;
    raster.Span(points[0].y, std::min(x0, x1 + 1), std::max(x0 + 1, x1), pen.pixel);
    return;
  }
  if (pen.dashes.empty() && count == 2 && points[0].x == points[1].x && points[0].y != points[1].y) {
    // A solid upright line likewise is one column, of which only the rows
    // of the bitmap can show.
    int64_t y0 = points[0].y, y1 = points[1].y;
    int64_t top = std::max<int64_t>(std::min(y0, y1 + 1), 0);
    int64_t bottom = std::min<int64_t>(std::max(y0 + 1, y1), raster.Height());
    for (int64_t y = top; y < bottom; ++y) raster.Pixel(points[0].x, y, pen.pixel);
    return;
  }
  uint32_t gap = ColorrefToPixel(dc.bk_color);
  CosmeticStroke stroke(pen, raster.Width(), raster.Height());
  PixelSink sink = [&](int64_t x, int64_t y, bool on) { raster.Pixel(x, y, on ? pen.pixel : gap); };
  for (int i = 0; i + 1 < count; ++i) stroke.Line(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, sink);
}

}  // namespace
}  // namespace gdi

using namespace gdi;

extern "C" BOOL LineTo(HDC hdc, int x, int y) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dc = FindDcOrFail(hdc);
  if (!dc) return FALSE;
  POINT line[2] = {dc->position, POINT{x, y}};
  if (!PointsInRange(line, 2)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DrawPath(*dc, line, 2);
  dc->position = line[1];
  return TRUE;
}

extern "C" BOOL Polyline(HDC hdc, const POINT* points, int count) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dc = FindDcOrFail(hdc);
  if (!dc) return FALSE;
  if (!points || count < 2 || !PointsInRange(points, count)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DrawPath(*dc, points, count);
  return TRUE;
}
