// Arcs. The bounding box GDI receives is one pixel larger than the X box (its
// right and bottom are exclusive); extents of a full turn or more are drawn
// as ellipses; clockwise extents swap the end points, because GDI always
// runs counter-clockwise from start to end.
#include <cstdlib>
#include <utility>

#include "display/display.h"
#include "graphics/draw_state.h"
#include "graphics/drawing.h"
#include "graphics/fill_style.h"
#include "graphics/sum32.h"

using xdisplay::DisplayLockGuard;
using namespace xgraphics;

namespace {

enum class ArcShape { Outline, Pie, Chord };

void DrawArcShape(HDC dc, ArcShape shape, int x, int y, unsigned int width, unsigned int height, int angle1,
                  int angle2) {
  int32_t right = Sum32(x, width, 1);
  int32_t bottom = Sum32(y, height, 1);
  if (std::llabs(int64_t{angle2}) >= kFullCircle) {
    Ellipse(dc, x, y, right, bottom);
    return;
  }
  ArcPoints points = ArcEndpoints(x, y, width, height, angle1, angle2);
  if (angle2 < 0) std::swap(points.start, points.end);
  const POINT& s = points.start;
  const POINT& e = points.end;
  switch (shape) {
    case ArcShape::Outline: Arc(dc, x, y, right, bottom, s.x, s.y, e.x, e.y); break;
    case ArcShape::Pie: Pie(dc, x, y, right, bottom, s.x, s.y, e.x, e.y); break;
    case ArcShape::Chord: Chord(dc, x, y, right, bottom, s.x, s.y, e.x, e.y); break;
  }
}

}  // namespace

extern "C" int XDrawArc(Display*, Drawable drawable, GC gc, int x, int y, unsigned int width, unsigned int height,
                        int angle1, int angle2) {
  DisplayLockGuard lock;
  DrawTarget target = ResolveDrawTarget(drawable, gc);
  if (!target) return 0;
  DrawBracket bracket(*target.drawable, target.gc, true);
  DrawArcShape(bracket.dc(), ArcShape::Outline, x, y, width, height, angle1, angle2);
  return 1;
}

extern "C" int XDrawArcs(Display* display, Drawable drawable, GC gc, XArc* arcs, int narcs) {
  if (!arcs) return 0;
  for (int i = 0; i < narcs; ++i) {
    const XArc& a = arcs[i];
    XDrawArc(display, drawable, gc, a.x, a.y, a.width, a.height, a.angle1, a.angle2);
  }
  return 1;
}

extern "C" int XFillArc(Display*, Drawable drawable, GC gc, int x, int y, unsigned int width, unsigned int height,
                        int angle1, int angle2) {
  DisplayLockGuard lock;
  DrawTarget target = ResolveDrawTarget(drawable, gc);
  if (!target) return 0;
  DrawBracket bracket(*target.drawable, target.gc, false);
  ArcShape shape = target.gc->arc_mode != ArcChord ? ArcShape::Pie : ArcShape::Chord;
  if (FillPattern pattern(*target.gc); pattern)
    pattern.FillShape(bracket, [&](HDC dc) { DrawArcShape(dc, shape, x, y, width, height, angle1, angle2); });
  else
    DrawArcShape(bracket.dc(), shape, x, y, width, height, angle1, angle2);
  return 1;
}

extern "C" int XFillArcs(Display* display, Drawable drawable, GC gc, XArc* arcs, int narcs) {
  if (!arcs) return 0;
  for (int i = 0; i < narcs; ++i) {
    const XArc& a = arcs[i];
    XFillArc(display, drawable, gc, a.x, a.y, a.width, a.height, a.angle1, a.angle2);
  }
  return 1;
}
