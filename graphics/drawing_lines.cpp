// Points, lines and segments. GDI leaves the last point of a line unpainted,
// so every line call paints it afterwards with SetPixelV: exactly one pixel
// in the plain foreground colour, whatever the width and function.
#include "display/display.h"
#include "graphics/draw_state.h"
#include "graphics/drawing.h"

using xdisplay::DisplayLockGuard;
using namespace xgraphics;

extern "C" int XDrawPoint(Display*, Drawable drawable, GC gc, int x, int y) {
  DisplayLockGuard lock;
  DrawTarget target = ResolveDrawTarget(drawable, gc);
  if (!target) return 0;
  DrawBracket bracket(*target.drawable, target.gc, false);
  SetPixelV(bracket.dc(), x, y, PixelToColorref(target.gc->foreground));
  return 1;
}

extern "C" int XDrawPoints(Display* display, Drawable drawable, GC gc, XPoint* points, int npoints, int mode) {
  if (npoints <= 0) return 1;
  if (!points) return 0;
  std::vector<POINT> absolute = AbsolutePoints(points, npoints, mode);
  for (const POINT& point : absolute) XDrawPoint(display, drawable, gc, point.x, point.y);
  return 1;
}

extern "C" int XDrawLine(Display*, Drawable drawable, GC gc, int x1, int y1, int x2, int y2) {
  DisplayLockGuard lock;
  DrawTarget target = ResolveDrawTarget(drawable, gc);
  if (!target) return 0;
  DrawBracket bracket(*target.drawable, target.gc, false);
  MoveToEx(bracket.dc(), x1, y1, nullptr);
  LineTo(bracket.dc(), x2, y2);
  SetPixelV(bracket.dc(), x2, y2, PixelToColorref(target.gc->foreground));
  return 1;
}

extern "C" int XDrawLines(Display*, Drawable drawable, GC gc, XPoint* points, int npoints, int mode) {
  if (npoints < 2 || !points) return 0;
  DisplayLockGuard lock;
  DrawTarget target = ResolveDrawTarget(drawable, gc);
  if (!target) return 0;
  DrawBracket bracket(*target.drawable, target.gc, false);
  std::vector<POINT> absolute = AbsolutePoints(points, npoints, mode);
  Polyline(bracket.dc(), absolute.data(), npoints);
  SetPixelV(bracket.dc(), absolute.back().x, absolute.back().y, PixelToColorref(target.gc->foreground));
  return 1;
}

extern "C" int XDrawSegments(Display* display, Drawable drawable, GC gc, XSegment* segments, int nsegments) {
  if (!segments) return 0;
  for (int i = 0; i < nsegments; ++i) {
    const XSegment& s = segments[i];
    XDrawLine(display, drawable, gc, s.x1, s.y1, s.x2, s.y2);
  }
  return 1;
}
