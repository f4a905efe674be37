// Rectangles. GDI's right and bottom edges are exclusive: an outline of width
// by height in X covers (width + 1) by (height + 1) pixels, so one is added;
// a fill covers width by height and is passed as it is.
#include "display/display.h"
#include "graphics/draw_state.h"
#include "graphics/sum32.h"

using xdisplay::DisplayLockGuard;
using namespace xgraphics;

extern "C" int XDrawRectangle(Display*, Drawable drawable, GC gc, int x, int y, unsigned int width,
                              unsigned int height) {
  DisplayLockGuard lock;
  DrawTarget target = ResolveDrawTarget(drawable, gc);
  if (!target) return 0;
  DrawBracket bracket(*target.drawable, target.gc, true);
  Rectangle(bracket.dc(), x, y, Sum32(x, width, 1), Sum32(y, height, 1));
  return 1;
}

extern "C" int XDrawRectangles(Display* display, Drawable drawable, GC gc, XRectangle* rectangles,
                               int nrectangles) {
  if (nrectangles <= 0) return 1;
  if (!rectangles) return 0;
  for (int i = 0; i < nrectangles; ++i) {
    const XRectangle& r = rectangles[i];
    XDrawRectangle(display, drawable, gc, r.x, r.y, r.width, r.height);
  }
  return 1;
}

extern "C" int XFillRectangle(Display*, Drawable drawable, GC gc, int x, int y, unsigned int width,
                              unsigned int height) {
  DisplayLockGuard lock;
  DrawTarget target = ResolveDrawTarget(drawable, gc);
  if (!target) return 0;
  DrawBracket bracket(*target.drawable, target.gc, false);
  RECT rect{x, y, Sum32(x, width), Sum32(y, height)};
  FillRect(bracket.dc(), &rect, bracket.state().brush);
  return 1;
}

extern "C" int XFillRectangles(Display* display, Drawable drawable, GC gc, XRectangle* rectangles,
                               int nrectangles) {
  if (nrectangles <= 0) return 1;
  if (!rectangles) return 0;
  for (int i = 0; i < nrectangles; ++i) {
    const XRectangle& r = rectangles[i];
    XFillRectangle(display, drawable, gc, r.x, r.y, r.width, r.height);
  }
  return 1;
}
