// Ellipse: the outline with the pen and the interior with the brush, in the
// bounding box's convention (right and bottom exclusive).
#include <cmath>
#include <vector>

#include "platform/gdi/ellipse.h"
#include "platform/kernel/kernel32.h"

namespace gdi {
namespace {

// One-pixel solid or null pens: each row is at most a left pen run, the
// interior and a right pen run, written straight through the raster.
void DrawPlainEllipse(DeviceContext& dc, const Box& box, const PenShape& pen) {
  Raster raster(dc, dc.rop2);
  BrushPaint brush;
  bool has_brush = ResolveBrush(dc.brush, dc, &brush);
  int64_t top = std::max<int64_t>(box.top, 0), bottom = std::min<int64_t>(box.bottom, raster.Height());
  if (pen.kind == PenKind::Null) {
    // The brush fills the figure that a pen would outline, so that a later
    // outline of the same box covers its edge exactly.
    EllipseShape shape(box);
    if (!has_brush) return;
    for (int64_t y = top; y < bottom; ++y) {
      EllipseRow row = shape.Row(y);
      if (row.left <= row.right) raster.BrushSpan(y, row.left, row.right + 1, brush);
    }
    return;
  }
  // The figure is symmetric about its middle row, so each row of the upper
  // half is worked out once and serves its mirror too; the rows are then
  // written from the top down, the order memory likes best.
  EllipseShape shape(box);
  struct Runs {
    EllipseRow left, right;
  };
  std::vector<Runs> rows(size_t(std::max<int64_t>(bottom - top, 0)));
  auto work_out = [&](int64_t y) {
    Runs runs;
    shape.Boundary(y, &runs.left, &runs.right);
    for (int64_t row : {y, box.top + box.bottom - 1 - y})
      if (row >= top && row < bottom) rows[size_t(row - top)] = runs;
  };
  int64_t middle = box.top + (box.bottom - box.top - 1) / 2;
  // Upper-half rows that are visible themselves, then those whose mirror is.
  int64_t own_first = top, own_last = std::min(middle, bottom - 1);
  int64_t mirror_first = std::max(box.top, box.top + box.bottom - bottom);
  int64_t mirror_last = std::min(middle, box.top + box.bottom - 1 - top);
  for (int64_t y = own_first; y <= own_last; ++y) work_out(y);
  for (int64_t y = mirror_first; y <= mirror_last; ++y)
    if (y < own_first || y > own_last) work_out(y);
  // GDI fills the whole figure with the brush and then draws the outline
  // over it, so under a mode that mixes with the destination the outline's
  // pixels are mixed twice. Where the mode ignores the destination, writing
  // the brush once beside the outline gives the same pixels.
  const bool mixes = MixesWithDestination(dc.rop2);
  for (int64_t y = top; y < bottom; ++y) {
    const Runs& runs = rows[size_t(y - top)];
    if (mixes && has_brush) {
      const int64_t end = runs.right.left > runs.right.right ? runs.left.right : runs.right.right;
      raster.BrushSpan(y, runs.left.left, end + 1, brush);
    }
    raster.Span(y, runs.left.left, runs.left.right + 1, pen.pixel);
    if (runs.right.left > runs.right.right) continue;
    if (has_brush && !mixes) raster.BrushSpan(y, runs.left.right + 1, runs.right.left, brush);
    raster.Span(y, runs.right.left, runs.right.right + 1, pen.pixel);
  }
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
  drawing.PaintBrushUnderPen();
}

}  // namespace
}  // namespace gdi

using namespace gdi;

extern "C" BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dc = FindDcOrFail(hdc);
  Box box;
  if (!dc) return FALSE;
  if (!NormalisedBox(left, top, right, bottom, &box)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!box.Empty() && dc->surface.origin) DrawEllipse(*dc, box);
  return TRUE;
}
