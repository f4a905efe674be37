// Ellipse: the outline with the pen and the interior with the brush, in the
// bounding box's convention (right and bottom exclusive).
#include <cmath>

#include "platform/gdi/ellipse.h"
#include "platform/kernel/kernel32.h"

namespace gdi {
namespace {

// One-pixel solid or null pens: each row is at most a left pen run, the
// interior and a right pen run, written straight through the raster.
void DrawPlainEllipse(DeviceContext& dc, const Box& box, const PenShape& pen) {
  Raster raster(dc, dc.rop2);
  uint32_t brush = 0;
  bool has_brush = BrushPixel(dc.brush, &brush);
  int64_t top = std::max<int64_t>(box.top, 0), bottom = std::min<int64_t>(box.bottom, raster.Height());
  if (pen.kind == PenKind::Null) {
    // A null pen leaves a figure one pixel narrower and shorter.
    EllipseShape inner(Box{box.left, box.top, box.right - 1, box.bottom - 1});
    if (!has_brush || inner.box().Empty()) return;
    for (int64_t y = top; y < bottom; ++y) {
      EllipseRow row = inner.Row(y);
      if (row.left <= row.right) raster.Span(y, row.left, row.right + 1, brush);
    }
    return;
  }
  // The figure is symmetric about its middle row, so each row of the upper
  // half is worked out once and written twice.
  EllipseShape shape(box);
  auto draw = [&](int64_t y) {
    EllipseRow left, right;
    shape.Boundary(y, &left, &right);
    int64_t rows[2] = {y, box.top + box.bottom - 1 - y};
    for (int k = 0; k < (rows[1] == y ? 1 : 2); ++k) {
      int64_t row = rows[k];
      if (row < top || row >= bottom) continue;
      raster.Span(row, left.left, left.right + 1, pen.pixel);
      if (right.left > right.right) continue;
      if (has_brush) raster.Span(row, left.right + 1, right.left, brush);
      raster.Span(row, right.left, right.right + 1, pen.pixel);
    }
  };
  int64_t middle = box.top + (box.bottom - box.top - 1) / 2;
  // Upper-half rows that are visible themselves, then those whose mirror is.
  int64_t own_first = top, own_last = std::min(middle, bottom - 1);
  int64_t mirror_first = std::max(box.top, box.top + box.bottom - bottom);
  int64_t mirror_last = std::min(middle, box.top + box.bottom - 1 - top);
  for (int64_t y = own_first; y <= own_last; ++y) draw(y);
  for (int64_t y = mirror_first; y <= mirror_last; ++y)
    if (y < own_first || y > own_last) draw(y);
}

void DrawEllipse(DeviceContext& dc, const Box& box) {
  PenShape pen = DescribePen(dc.pen, dc.bk_mode);
  if (pen.kind == PenKind::Null || (pen.kind == PenKind::Cosmetic && pen.dashes.empty())) {
    DrawPlainEllipse(dc, box, pen);
    return;
  }
  ShapeDrawing drawing(dc, box.top - pen.width, box.bottom + pen.width);
  if (!drawing.Usable()) return;
  EllipseShape shape(box);
  if (pen.kind == PenKind::Geometric) {
    double inset = pen.inside_frame ? (pen.width - 1) / 2.0 : 0;
    drawing.GeometricPath(EllipsePath(shape.CentreX(), shape.CentreY(), shape.PathRadiusX() - inset,
                                      shape.PathRadiusY() - inset, 0, 2 * M_PI),
                          true);
  } else {
    drawing.CosmeticPixels(BoundaryByAngle(shape, drawing.Visible(), 0, 2 * M_PI));
  }
  if (drawing.HasBrush())
    for (int64_t y = std::max(box.top, drawing.RowBegin()); y < std::min(box.bottom, drawing.RowEnd()); ++y) {
      EllipseRow row = shape.Row(y);
      drawing.BrushSpan(y, row.left, row.right + 1);
    }
  drawing.Paint();
}

}  // namespace
}  // namespace gdi

using namespace gdi;

extern "C" BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dc = FindDc(hdc);
  Box box;
  if (!dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!NormalisedBox(left, top, right, bottom, &box)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!box.Empty() && dc->surface.origin) DrawEllipse(*dc, box);
  return TRUE;
}
