// What the shape calls share: the normalised bounding box, and a drawing in
// progress that gathers the pen's, the gaps' and the brush's pixels in
// layers and writes them once through the DC's raster operation.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/lines_cosmetic.h"
#include "platform/gdi/lines_geometric.h"
#include "platform/gdi/shape_layers.h"

namespace gdi {

// A bounding box with left <= right and top <= bottom, right and bottom
// exclusive, in 64-bit coordinates.
struct Box {
  int64_t left, top, right, bottom;
  bool Empty() const { return left >= right || top >= bottom; }
};

// Swaps reversed corners as GDI does; false when a coordinate is beyond the
// 27-bit range.
bool NormalisedBox(int left, int top, int right, int bottom, Box* box);

struct IntPoint {
  int64_t x, y;
};

// Whether the raster operation reads the destination: only then does
// writing a pixel twice differ from writing it once with the last value.
bool MixesWithDestination(int rop2);

class ShapeDrawing {
 public:
  // rows_top .. rows_bottom (exclusive) are the rows the figure may reach.
  ShapeDrawing(DeviceContext& dc, int64_t rows_top, int64_t rows_bottom);

  const PenShape& Pen() const { return pen_; }
  bool HasBrush() const { return has_brush_; }
  bool Usable() const { return raster_.Usable(); }
  int64_t RowBegin() const { return brush_.RowBegin(); }
  int64_t RowEnd() const { return brush_.RowEnd(); }
  int32_t Width() const { return raster_.Width(); }

  void PenSpan(int64_t y, int64_t x0, int64_t x1) { pen_spans_.Add(y, x0, x1); }
  void BrushSpan(int64_t y, int64_t x0, int64_t x1) { brush_.Add(y, x0, x1); }
  // The pen along a closed or open figure of pixel points. A cosmetic pen
  // lights every vertex; a geometric one strokes the path.
  void Outline(const std::vector<IntPoint>& points, bool closed);
  // Cosmetic pixels in the order the pen runs over them, for curves.
  void CosmeticPixels(const std::vector<IntPoint>& pixels);
  void GeometricPath(const std::vector<PathPoint>& path, bool closed);
  Box Visible() const { return Box{0, RowBegin(), Width(), RowEnd()}; }
  // Writes pen, gaps, then brush; each pixel once.
  void Paint();
  // As GDI draws an ellipse: the brush over the whole figure first, then
  // the pen and gaps over it, so that under a mode that mixes with the
  // destination the pixels under both are mixed twice.
  void PaintBrushUnderPen();

 private:
  PixelSink Sink();

  DeviceContext& dc_;
  PenShape pen_;
  bool has_brush_ = false;
  BrushPaint brush_paint_;
  Raster raster_;
  RowSpans pen_spans_, gaps_, brush_;
};

}  // namespace gdi
