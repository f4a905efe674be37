// Polygon: the closed figure filled with the brush by the DC's fill mode
// (even-odd for ALTERNATE, non-zero winding for WINDING) and outlined with
// the pen. There is no bounding-box shrink: the outline runs
// through the vertices themselves.
#include <algorithm>

#include "platform/gdi/lines.h"
#include "platform/gdi/shapes.h"
#include "platform/kernel/kernel32.h"

using namespace gdi;

extern "C" BOOL Polygon(HDC hdc, const POINT* points, int count) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dc = FindDcOrFail(hdc);
  if (!dc) return FALSE;
  if (!points || count < 2 || !PointsInRange(points, count)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!dc->surface.origin) return TRUE;
  int64_t top = points[0].y, bottom = points[0].y;
  std::vector<IntPoint> outline;
  Contour contour;
  for (int i = 0; i < count; ++i) {
    top = std::min<int64_t>(top, points[i].y);
    bottom = std::max<int64_t>(bottom, points[i].y);
    outline.push_back(IntPoint{points[i].x, points[i].y});
    contour.push_back(FixedPoint{points[i].x * kFixedOne, points[i].y * kFixedOne});
  }
  // A mitred corner reaches out up to the miter limit (10) times half the
  // pen's width.
  int64_t reach = 5 * int64_t(DescribePen(dc->pen, dc->bk_mode).width) + 1;
  ShapeDrawing drawing(*dc, top - reach, bottom + reach + 1);
  drawing.Outline(outline, true);
  if (drawing.HasBrush())
    FillContours({contour}, dc->poly_fill_mode == WINDING ? FillRule::NonZero : FillRule::EvenOdd,
                 drawing.RowBegin(), drawing.RowEnd(),
                 [&](int64_t y, int64_t x0, int64_t x1) { drawing.BrushSpan(y, x0, x1); });
  drawing.Paint();
  return TRUE;
}
