// Rectangles. GDI's right and bottom edges are exclusive: an outline of width
// by height in X covers (width + 1) by (height + 1) pixels, so one is added;
// a fill covers width by height and is passed as it is.
#include <algorithm>
#include <vector>

#include "display/display.h"
#include "graphics/draw_state.h"
#include "graphics/fill_style.h"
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
  if (FillPattern pattern(*target.gc); pattern)
    pattern.FillRectangle(bracket, rect);
  else
    FillRect(bracket.dc(), &rect, bracket.state().brush);
  return 1;
}

namespace {

// p less f: up to four rectangles, the rows above and below f, then the
// columns beside it.
void Subtract(const RECT& p, const RECT& f, std::vector<RECT>& out) {
  if (f.right <= p.left || f.left >= p.right || f.bottom <= p.top || f.top >= p.bottom) {
    out.push_back(p);
    return;
  }
  LONG top = std::max(p.top, f.top), bottom = std::min(p.bottom, f.bottom);
  if (p.top < top) out.push_back(RECT{p.left, p.top, p.right, top});
  if (bottom < p.bottom) out.push_back(RECT{p.left, bottom, p.right, p.bottom});
  if (p.left < f.left) out.push_back(RECT{p.left, top, f.left, bottom});
  if (f.right < p.right) out.push_back(RECT{f.right, top, p.right, bottom});
}

// The parts of rect that the earlier rectangles of the list did not fill.
// Every element of a list writes the same plain foreground or the same
// pattern word for each pixel, ignoring the GC's function, through the same
// clip, so filling those parts again would change no pixel. Long lists and
// many pieces keep the whole rectangle. A GC whose clip mask, tile or stipple
// is the target itself clips or paints each element by what the ones before
// it drew, so there every element is filled whole.
std::vector<RECT> UncoveredParts(const RECT& rect, const std::vector<RECT>& filled) {
  constexpr size_t kMostRectangles = 8, kMostPieces = 32;
  std::vector<RECT> pieces{rect};
  if (filled.size() > kMostRectangles) return pieces;
  for (const RECT& f : filled) {
    std::vector<RECT> rest;
    for (const RECT& p : pieces) Subtract(p, f, rest);
    if (rest.size() > kMostPieces) return {rect};
    pieces = std::move(rest);
  }
  return pieces;
}

}  // namespace

extern "C" int XFillRectangles(Display* display, Drawable drawable, GC gc, XRectangle* rectangles, int nrectangles) {
  if (nrectangles <= 0) return 1;
  if (!rectangles) return 0;
  // Held over the whole list, so that no other thread changes the GC
  // between elements, which leaving out the filled parts relies on.
  DisplayLockGuard lock;
  DrawTarget target = ResolveDrawTarget(drawable, gc);
  if (!target) return 1;
  const _XGC& g = *target.gc;
  if (g.clip_mask == drawable || g.tile == drawable || g.stipple == drawable) {
    // Each element changes what the next is clipped or painted by, so each
    // is a call of its own.
    for (int i = 0; i < nrectangles; ++i) {
      const XRectangle& r = rectangles[i];
      XFillRectangle(display, drawable, gc, r.x, r.y, r.width, r.height);
    }
    return 1;
  }
  // Otherwise nothing an element draws changes the GC's realisation for the
  // next, so one bracket serves the list; the drawable still counts one
  // drawing for each element, as the one-by-one calls would.
  DrawBracket bracket(*target.drawable, target.gc, false);
  target.drawable->draw_count = Sum32(target.drawable->draw_count, nrectangles - 1);
  FillPattern pattern(g);
  std::vector<RECT> filled;
  for (int i = 0; i < nrectangles; ++i) {
    const XRectangle& r = rectangles[i];
    RECT rect{r.x, r.y, Sum32(r.x, r.width), Sum32(r.y, r.height)};
    for (const RECT& part : UncoveredParts(rect, filled)) {
      if (pattern)
        pattern.FillRectangle(bracket, part);
      else
        FillRect(bracket.dc(), &part, bracket.state().brush);
    }
    if (rect.left < rect.right && rect.top < rect.bottom) filled.push_back(rect);
  }
  return 1;
}
