// Rectangle (pen outline and brush interior, right and bottom exclusive)
// and FillRect (brush only, no raster operation).
#include "platform/gdi/device_context.h"
#include "platform/gdi/shapes.h"
#include "platform/kernel/kernel32.h"

namespace gdi {
namespace {

void DrawRectangle(DeviceContext& dc, const Box& box) {
  int64_t reach = 0;
  if (PenObject* pen = Find<PenObject>(dc.pen)) reach = pen->width;
  ShapeDrawing shape(dc, box.top - reach, box.bottom + reach);
  if (!shape.Usable()) return;
  const PenShape& pen = shape.Pen();
  if (pen.kind == PenKind::Geometric) {
    // An inside-frame pen keeps its whole width within the box.
    double inset = pen.inside_frame ? (pen.width - 1) / 2.0 : 0;
    double l = box.left + inset, t = box.top + inset, r = box.right - 1 - inset, b = box.bottom - 1 - inset;
    shape.GeometricPath({{r, t}, {l, t}, {l, b}, {r, b}}, true);
  } else if (pen.kind == PenKind::Cosmetic && pen.dashes.empty()) {
    for (int64_t y = std::max(box.top, shape.RowBegin()); y < std::min(box.bottom, shape.RowEnd()); ++y) {
      if (y == box.top || y == box.bottom - 1) {
        shape.PenSpan(y, box.left, box.right);
      } else {
        shape.PenSpan(y, box.left, box.left + 1);
        shape.PenSpan(y, box.right - 1, box.right);
      }
    }
  } else if (pen.kind == PenKind::Cosmetic) {
    // GDI's outline starts at the top-right corner and runs counter-
    // clockwise, which is where a style pattern starts and which way it goes.
    int64_t r = box.right - 1, b = box.bottom - 1;
    shape.Outline({{r, box.top}, {box.left, box.top}, {box.left, b}, {r, b}}, true);
  }
  // The interior runs to one pixel short of the right and bottom edges, so
  // a null pen leaves a figure one pixel narrower and shorter.
  if (shape.HasBrush())
    for (int64_t y = std::max(box.top, shape.RowBegin()); y < std::min(box.bottom - 1, shape.RowEnd()); ++y)
      shape.BrushSpan(y, box.left, box.right - 1);
  shape.Paint();
}

}  // namespace
}  // namespace gdi

using namespace gdi;

extern "C" BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dc = FindDcOrFail(hdc);
  Box box;
  if (!dc) return FALSE;
  if (!NormalisedBox(left, top, right, bottom, &box)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!box.Empty()) DrawRectangle(*dc, box);
  return TRUE;
}

extern "C" int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dc = FindDc(hdc);
  BrushPaint paint;
  if (!dc || !rect) {
    SetLastError(dc ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!ResolveBrush(brush, *dc, &paint)) {
    // The null brush paints nothing; anything else is no brush at all.
    BrushObject* object = Find<BrushObject>(brush);
    if (!object) SetLastError(ERROR_INVALID_HANDLE);
    return object ? TRUE : FALSE;
  }
  if (paint.pattern) {
    PaintPatternBlock(*dc, rect->left, rect->top, rect->right, rect->bottom, R2_COPYPEN, paint);
    return TRUE;
  }
  Raster raster(*dc, R2_COPYPEN);
  if (!raster.Usable()) return TRUE;
  raster.Rows(rect->top, rect->bottom, rect->left, rect->right, paint.pixel);
  return TRUE;
}
