#include "platform/gdi/shapes.h"

#include <algorithm>

#include "platform/gdi/lines.h"

namespace gdi {

bool NormalisedBox(int left, int top, int right, int bottom, Box* box) {
  for (int v : {left, top, right, bottom})
    if (!InCoordinateRange(v)) return false;
  *box = Box{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
  return true;
}

ShapeDrawing::ShapeDrawing(DeviceContext& dc, int64_t rows_top, int64_t rows_bottom)
    : dc_(dc),
      pen_(DescribePen(dc.pen, dc.bk_mode)),
      raster_(dc, dc.rop2),
      pen_spans_(std::max<int64_t>(rows_top, 0), std::min<int64_t>(rows_bottom, dc.surface.height)),
      gaps_(pen_spans_.RowBegin(), pen_spans_.RowEnd()),
      brush_(pen_spans_.RowBegin(), pen_spans_.RowEnd()) {
  has_brush_ = ResolveBrush(dc.brush, dc, &brush_paint_);
}

PixelSink ShapeDrawing::Sink() {
  return [this](int64_t x, int64_t y, bool on) { (on ? pen_spans_ : gaps_).AddPixel(x, y); };
}

void ShapeDrawing::Outline(const std::vector<IntPoint>& points, bool closed) {
  if (pen_.kind == PenKind::Null || points.empty()) return;
  if (pen_.kind == PenKind::Geometric) {
    std::vector<PathPoint> path;
    for (const IntPoint& p : points) path.push_back(PathPoint{double(p.x), double(p.y)});
    GeometricPath(path, closed);
    return;
  }
  CosmeticStroke stroke(pen_, raster_.Width(), raster_.Height());
  PixelSink sink = Sink();
  size_t count = closed ? points.size() : points.size() - 1;
  bool moved = false;
  for (size_t i = 0; i < count; ++i) {
    const IntPoint& a = points[i];
    const IntPoint& b = points[(i + 1) % points.size()];
    moved = moved || a.x != b.x || a.y != b.y;
    stroke.Line(a.x, a.y, b.x, b.y, sink);
  }
  // An open figure keeps its last pixel, and a figure that never moves is
  // its single pixel.
  if (!closed || !moved) stroke.Point(points.back().x, points.back().y, sink);
}

void ShapeDrawing::CosmeticPixels(const std::vector<IntPoint>& pixels) {
  if (pen_.kind != PenKind::Cosmetic) return;
  CosmeticStroke stroke(pen_, raster_.Width(), raster_.Height());
  PixelSink sink = Sink();
  for (const IntPoint& p : pixels) stroke.Point(p.x, p.y, sink);
}

void ShapeDrawing::GeometricPath(const std::vector<PathPoint>& path, bool closed) {
  if (pen_.kind != PenKind::Geometric) return;
  StrokeArea visible{0, double(pen_spans_.RowBegin()), double(raster_.Width()), double(pen_spans_.RowEnd())};
  FillContours(StrokeOutline(path, closed, pen_, visible), FillRule::NonZero, pen_spans_.RowBegin(), pen_spans_.RowEnd(),
               [this](int64_t y, int64_t x0, int64_t x1) { pen_spans_.Add(y, x0, x1); });
}

bool MixesWithDestination(int rop2) {
  return rop2 != R2_COPYPEN && rop2 != R2_NOTCOPYPEN && rop2 != R2_BLACK && rop2 != R2_WHITE && rop2 != R2_NOP;
}

void ShapeDrawing::PaintBrushUnderPen() {
  if (!has_brush_ || !MixesWithDestination(dc_.rop2)) {
    Paint();
    return;
  }
  PaintLayers(raster_, {Layer{&brush_, brush_paint_.pixel, brush_paint_.pattern ? &brush_paint_ : nullptr}});
  PaintLayers(raster_, {{&pen_spans_, pen_.pixel}, {&gaps_, ColorrefToPixel(dc_.bk_color)}});
}

void ShapeDrawing::Paint() {
  std::vector<Layer> layers{{&pen_spans_, pen_.pixel}, {&gaps_, ColorrefToPixel(dc_.bk_color)}};
  if (has_brush_) layers.push_back(Layer{&brush_, brush_paint_.pixel, brush_paint_.pattern ? &brush_paint_ : nullptr});
  PaintLayers(raster_, layers);
}

}  // namespace gdi
