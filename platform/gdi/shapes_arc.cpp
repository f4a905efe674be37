// Arc, Pie and Chord: a piece of the bounding box's ellipse running
// counter-clockwise from where the start radial meets it to where the end
// radial does. Arc is the curve alone; Pie closes it with the two radii
// and Chord with the straight line between its ends, and both fill the
// figure with the brush. Coincident radials give the whole ellipse.
#include <cmath>

#include "platform/gdi/arc_fill.h"
#include "platform/gdi/ellipse.h"
#include "platform/gdi/lines.h"
#include "platform/kernel/kernel32.h"

namespace gdi {
namespace {

// The radials run from the centre of the bounding box to the given points,
// all in logical coordinates, where a pixel's centre lies half a pixel
// right of and below its coordinates.
ArcFigure MakeFigure(const Box& box, int xs, int ys, int xe, int ye) {
  double start = ParametricAngle(box, xs - 0.5, ys - 0.5), end = ParametricAngle(box, xe - 0.5, ye - 0.5);
  double sweep = std::remainder(end - start, 2 * M_PI);
  if (sweep < 0) sweep += 2 * M_PI;
  bool full = sweep < 1e-12;
  return ArcFigure{box, start, full ? 2 * M_PI : sweep, full};
}

// The pixel nearest the path at parametric angle a, where a radius or the
// chord meets the arc. A point halfway between two pixels takes the one
// within the sweep, so that a radial through the middle of a row of pixels
// ends on the arc's side of it, at the arc's own end pixel.
IntPoint PointAt(const EllipseShape& shape, const ArcFigure& figure, double a) {
  const double x = shape.CentreX() + shape.PathRadiusX() * std::cos(a);
  const double y = shape.CentreY() - shape.PathRadiusY() * std::sin(a);
  auto choices = [](double v) {
    const double below = std::floor(v);
    if (std::abs(v - below - 0.5) < 1e-9) return std::pair{int64_t(below), int64_t(below) + 1};
    return std::pair{int64_t(std::lround(v)), int64_t(std::lround(v))};
  };
  const auto [x0, x1] = choices(x);
  const auto [y0, y1] = choices(y);
  for (IntPoint p : {IntPoint{x0, y0}, IntPoint{x1, y0}, IntPoint{x0, y1}, IntPoint{x1, y1}})
    if (SweepOffset(shape.box(), figure.start, double(p.x), double(p.y)) <= figure.sweep + 1e-9) return p;
  return IntPoint{std::lround(x), std::lround(y)};
}

void AddFill(ShapeDrawing& drawing, const ArcFigure& figure, ArcKind kind) {
  if (kind == ArcKind::Arc || !drawing.HasBrush()) return;
  // Under a pen the brush covers the figure the outline closes; with a null
  // pen it covers the pixels whose centres lie within the ellipse of the box
  // one pixel narrower and shorter, the fill rule's figure.
  const bool null_pen = drawing.Pen().kind == PenKind::Null;
  const Box box = null_pen ? Box{figure.box.left, figure.box.top, figure.box.right - 1, figure.box.bottom - 1}
                           : figure.box;
  if (box.Empty()) return;
  const EllipseShape outlined(box);
  const EllipseInterior interior(box);
  FillTest test(ArcFigure{box, figure.start, figure.sweep, figure.full}, kind);
  for (int64_t y = std::max(box.top, drawing.RowBegin()); y < std::min(box.bottom, drawing.RowEnd()); ++y) {
    EllipseRow row = null_pen ? interior.Row(y) : outlined.Row(y);
    int64_t left = std::max<int64_t>(row.left, -1), right = std::min<int64_t>(row.right, drawing.Width());
    InsideRuns(test, y, left, right, [&](int64_t x0, int64_t x1) { drawing.BrushSpan(y, x0, x1); });
  }
}

void AddOutline(ShapeDrawing& drawing, const ArcFigure& figure, ArcKind kind) {
  const PenShape& pen = drawing.Pen();
  if (pen.kind == PenKind::Null) return;
  EllipseShape shape(figure.box);
  IntPoint centre{std::lround(shape.CentreX()), std::lround(shape.CentreY())};
  if (pen.kind == PenKind::Geometric) {
    double inset = pen.inside_frame ? (pen.width - 1) / 2.0 : 0;
    std::vector<PathPoint> path = EllipsePath(shape.CentreX(), shape.CentreY(), shape.PathRadiusX() - inset,
                                              shape.PathRadiusY() - inset, figure.start, figure.sweep);
    if (kind == ArcKind::Pie) path.insert(path.begin(), PathPoint{shape.CentreX(), shape.CentreY()});
    drawing.GeometricPath(path, kind != ArcKind::Arc || figure.full);
    return;
  }
  // Only a dash pattern cares in which order the curve's pixels come.
  drawing.CosmeticPixels(pen.dashes.empty()
                             ? BoundaryInSweep(shape, drawing.Visible(), figure.start, figure.sweep)
                             : BoundaryByAngle(shape, drawing.Visible(), figure.start, figure.sweep));
  const IntPoint from = PointAt(shape, figure, figure.start), to = PointAt(shape, figure, figure.start + figure.sweep);
  if (kind == ArcKind::Pie) {
    drawing.Outline({centre, from}, false);
    if (!figure.full) drawing.Outline({centre, to}, false);
  }
  if (kind == ArcKind::Chord && !figure.full) drawing.Outline({from, to}, false);
}

BOOL DrawArcFigure(HDC hdc, ArcKind kind, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dc = FindDcOrFail(hdc);
  Box box;
  if (!dc) return FALSE;
  if (!NormalisedBox(left, top, right, bottom, &box) || !InCoordinateRange(xs) || !InCoordinateRange(ys) ||
      !InCoordinateRange(xe) || !InCoordinateRange(ye)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (box.Empty() || !dc->surface.origin) return TRUE;
  ArcFigure figure = MakeFigure(box, xs, ys, xe, ye);
  // A mitred corner where the radii meet reaches out up to the miter limit
  // (10) times half the pen's width.
  int64_t reach = 5 * int64_t(DescribePen(dc->pen, dc->bk_mode).width) + 1;
  ShapeDrawing drawing(*dc, box.top - reach, box.bottom + reach);
  AddOutline(drawing, figure, kind);
  AddFill(drawing, figure, kind);
  // As with Ellipse, the brush goes under the pen: under a mode that mixes
  // with the destination, the pixels under both are mixed twice.
  if (kind == ArcKind::Arc)
    drawing.Paint();
  else
    drawing.PaintBrushUnderPen();
  return TRUE;
}

}  // namespace
}  // namespace gdi

using namespace gdi;

extern "C" BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  return DrawArcFigure(hdc, ArcKind::Arc, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

extern "C" BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  return DrawArcFigure(hdc, ArcKind::Pie, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

extern "C" BOOL Chord(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
                      int yEnd) {
  return DrawArcFigure(hdc, ArcKind::Chord, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}
