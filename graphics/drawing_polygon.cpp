// Filled polygons: even-odd fill with the foreground brush, or non-zero
// winding for a GC given WindingRule by XSetFillRule, and the outline with
// the GC's pen.
#include "display/display.h"
#include "graphics/draw_state.h"
#include "graphics/drawing.h"
#include "graphics/fill_style.h"

using xdisplay::DisplayLockGuard;
using namespace xgraphics;

extern "C" int XFillPolygon(Display*, Drawable drawable, GC gc, XPoint* points, int npoints, int,
                            int mode) {
  if (npoints < 3 || !points) return 0;
  DisplayLockGuard lock;
  DrawTarget target = ResolveDrawTarget(drawable, gc);
  if (!target) return 0;
  DrawBracket bracket(*target.drawable, target.gc, false);
  std::vector<POINT> absolute = AbsolutePoints(points, npoints, mode);
  // The device context fills even-odd unless the GC was given WindingRule.
  bool winding = target.gc->fill_rule == WindingRule;
  if (winding) SetPolyFillMode(bracket.dc(), WINDING);
  if (FillPattern pattern(*target.gc); pattern)
    pattern.FillShape(bracket, [&](HDC dc) { Polygon(dc, absolute.data(), npoints); });
  else
    Polygon(bracket.dc(), absolute.data(), npoints);
  if (winding) SetPolyFillMode(bracket.dc(), ALTERNATE);
  return 1;
}
