// Ellipse: the outline with the pen and the interior with the brush, in the
// bounding box's convention (right and bottom exclusive).
#include <cmath>
#include <vector>

#include "platform/gdi/ellipse.h"
#include "platform/kernel/kernel32.h"

namespace gdi {
namespace {

// A row of a one-pixel pen's ellipse: a left pen run, the interior and a
// right pen run; when the runs meet, the left one is the whole row and the
// right one is empty.
struct Runs {
  EllipseRow left, right;
  bool Split() const { return right.left <= right.right; }
  int64_t End() const { return Split() ? right.right : left.right; }
};

// Calls emit(y, runs) once for each row of the figure within [top, bottom).
// The figure is symmetric about its middle row, so each row of the upper
// half is worked out once and serves its mirror too.
template <class Emit>
void ForEachRow(const EllipseShape& shape, int64_t top, int64_t bottom, Emit&& emit) {
  const Box& box = shape.box();
  auto work_out = [&](int64_t y) {
    Runs runs;
    shape.Boundary(y, &runs.left, &runs.right);
    const int64_t mirror = box.top + box.bottom - 1 - y;
    if (y >= top && y < bottom) emit(y, runs);
    if (mirror != y && mirror >= top && mirror < bottom) emit(mirror, runs);
  };
  int64_t middle = box.top + (box.bottom - box.top - 1) / 2;
  // Upper-half rows that are visible themselves, then those whose mirror is.
  int64_t own_first = top, own_last = std::min(middle, bottom - 1);
  int64_t mirror_first = std::max(box.top, box.top + box.bottom - bottom);
  int64_t mirror_last = std::min(middle, box.top + box.bottom - 1 - top);
  for (int64_t y = own_first; y <= own_last; ++y) work_out(y);
  for (int64_t y = mirror_first; y <= mirror_last; ++y)
    if (y < own_first || y > own_last) work_out(y);
}

// GDI fills the whole figure with the brush and then draws the outline over
// it, so under a mode that mixes with the destination the outline's pixels
// are mixed twice. Where the mode ignores the destination, writing the brush
// once beside the outline gives the same pixels.
void WriteRow(Raster& raster, int64_t y, const Runs& runs, uint32_t pen, const BrushPaint* brush, bool mixes) {
  if (mixes && brush) raster.BrushSpan(y, runs.left.left, runs.End() + 1, *brush);
  raster.Span(y, runs.left.left, runs.left.right + 1, pen);
  if (!runs.Split()) return;
  if (brush && !mixes) raster.BrushSpan(y, runs.left.right + 1, runs.right.left, *brush);
  raster.Span(y, runs.right.left, runs.right.right + 1, pen);
}

// [x0, x1) of one row, clamped to the row's width, set to word.
inline void SetRun(uint32_t* row, int64_t x0, int64_t x1, int64_t width, uint32_t word) {
  x0 = x0 < 0 ? 0 : x0;
  x1 = x1 > width ? width : x1;
  if (x0 >= x1) return;
  const size_t count = size_t(x1 - x0);
  if (count > 8) {
    FillSpan32(row + x0, count, word);
    return;
  }
  for (size_t i = 0; i < count; ++i) row[x0 + i] = word;
}

// WriteRow for a solid brush copied onto a bitmap with no clip region: the
// same runs set straight into the rows, and the written box noted once.
class RowCopier {
 public:
  RowCopier(Raster& raster, uint32_t pen, uint32_t brush)
      : raster_(raster), surface_(raster.Surface()), pen_(pen), brush_(brush) {}
  ~RowCopier() {
    if (first_ <= last_) raster_.Touch(first_, last_ + 1, left_, right_);
  }
  RowCopier(const RowCopier&) = delete;
  RowCopier& operator=(const RowCopier&) = delete;

  void operator()(int64_t y, const Runs& runs) {
    const int64_t width = surface_.width;
    const int64_t x0 = std::max<int64_t>(runs.left.left, 0), x1 = std::min<int64_t>(runs.End() + 1, width);
    if (x0 >= x1) return;
    first_ = std::min(first_, y);
    last_ = std::max(last_, y);
    left_ = std::min(left_, x0);
    right_ = std::max(right_, x1);
    uint32_t* row = surface_.Row(int32_t(y));
    SetRun(row, runs.left.left, runs.left.right + 1, width, pen_);
    if (!runs.Split()) return;
    SetRun(row, runs.left.right + 1, runs.right.left, width, brush_);
    SetRun(row, runs.right.left, runs.right.right + 1, width, pen_);
  }

 private:
  Raster& raster_;
  const PixelSurface& surface_;
  uint32_t pen_, brush_;
  int64_t first_ = INT64_MAX, last_ = INT64_MIN, left_ = INT64_MAX, right_ = INT64_MIN;
};

// One-pixel solid or null pens: each row is at most a left pen run, the
// interior and a right pen run, written straight through the raster.
void DrawPlainEllipse(DeviceContext& dc, const Box& box, const PenShape& pen) {
  Raster raster(dc, dc.rop2);
  BrushPaint brush;
  bool has_brush = ResolveBrush(dc.brush, dc, &brush);
  int64_t top = std::max<int64_t>(box.top, 0), bottom = std::min<int64_t>(box.bottom, raster.Height());
  EllipseShape shape(box);
  if (pen.kind == PenKind::Null) {
    // The brush fills the figure that a pen would outline, so that a later
    // outline of the same box covers its edge exactly.
    if (!has_brush) return;
    for (int64_t y = top; y < bottom; ++y) {
      EllipseRow row = shape.Row(y);
      if (row.left <= row.right) raster.BrushSpan(y, row.left, row.right + 1, brush);
    }
    return;
  }
  const bool mixes = MixesWithDestination(dc.rop2);
  if (has_brush && !brush.pattern && !mixes && raster.CopiesUnclipped()) {
    ForEachRow(shape, top, bottom, RowCopier(raster, pen.pixel, brush.pixel));
    return;
  }
  const BrushPaint* paint = has_brush ? &brush : nullptr;
  ForEachRow(shape, top, bottom,
             [&](int64_t y, const Runs& runs) { WriteRow(raster, y, runs, pen.pixel, paint, mixes); });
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
