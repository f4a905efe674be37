// DrawPanel and FillPanel: rectangles, with quarter-circle arcs at the
// corners when the style asks for a radius.
#include "tavrin/panels.h"

#include "tavrin/panel_aa.h"

#include <algorithm>

namespace {

constexpr int kQuarter = 90 * 64;

// Top left, top right, bottom right, bottom left; each 2f wide and high.
void CornerArcs(int x1, int y1, int x2, int y2, int f, XArc arcs[4]) {
  const auto size = static_cast<unsigned short>(2 * f);
  arcs[0] = {short(x1), short(y1), size, size, short(kQuarter), short(kQuarter)};
  arcs[1] = {short(x2 - 2 * f), short(y1), size, size, 0, short(kQuarter)};
  arcs[2] = {short(x2 - 2 * f), short(y2 - 2 * f), size, size, short(3 * kQuarter), short(kQuarter)};
  arcs[3] = {short(x1), short(y2 - 2 * f), size, size, short(2 * kQuarter), short(kQuarter)};
}

XRectangle RectangleOf(int x, int y, int w, int h) {
  return {short(x), short(y), static_cast<unsigned short>(w), static_cast<unsigned short>(h)};
}

// GC functions for which drawing a pixel twice leaves what drawing it once
// does: f(s, f(s, d)) = f(s, d), whatever the plane mask and fill style.
bool RepeatsAsOnce(int function) {
  switch (function) {
    case GXclear:
    case GXand:
    case GXcopy:
    case GXandInverted:
    case GXnoop:
    case GXor:
    case GXcopyInverted:
    case GXorInverted:
    case GXset:
      return true;
    default:
      return false;
  }
}

bool Fits16(int64_t v) { return v >= -32768 && v <= 32767; }

bool FitsXRectangles(int x1, int y1, int x2, int y2) {
  return Fits16(x1) && Fits16(y1) && Fits16(x2) && Fits16(y2) && int64_t(x2) - x1 <= 65535 &&
         int64_t(y2) - y1 <= 65535;
}

// The rounded fill's two rectangles as three that do not overlap: the top
// band, the full-width middle and the bottom band.
void CrossBands(int x1, int y1, int x2, int y2, int f, XRectangle out[3]) {
  const int w = x2 - x1, h = y2 - y1;
  out[0] = RectangleOf(x1 + f, y1, w - 2 * f, f);
  out[1] = RectangleOf(x1, y1 + f, w, h - 2 * f);
  out[2] = RectangleOf(x1 + f, y2 - f, w - 2 * f, f);
}

// The two rectangles of the rounded fill overlap in the middle. Where a
// second pass leaves the pixels of the first, the same pixels come from the
// three bands, so the middle is filled once.
void FillCross(Display* display, Drawable drawable, GC gc, int x1, int y1, int x2, int y2, int f) {
  const int w = x2 - x1, h = y2 - y1;
  XGCValues values{};
  if (FitsXRectangles(x1, y1, x2, y2) && XGetGCValues(display, gc, GCFunction, &values) &&
      RepeatsAsOnce(values.function)) {
    XRectangle rectangles[3];
    CrossBands(x1, y1, x2, y2, f, rectangles);
    XFillRectangles(display, drawable, gc, rectangles, 3);
    return;
  }
  XRectangle rectangles[2] = {RectangleOf(x1 + f, y1, w - 2 * f, h), RectangleOf(x1, y1 + f, w, h - 2 * f)};
  XFillRectangles(display, drawable, gc, rectangles, 2);
}

void FillPlain(Display* display, Drawable drawable, GC gc, const PanelStyle& style, int x1, int y1, int x2, int y2) {
  const int w = x2 - x1, h = y2 - y1, f = style.cornerRadius;
  if (f > 0 && 2 * int64_t(f) < std::min(w, h)) {
    XSetForeground(display, gc, style.fillPixel);
    FillCross(display, drawable, gc, x1, y1, x2, y2, f);
    XArc arcs[4];
    CornerArcs(x1, y1, x2, y2, f, arcs);
    XFillArcs(display, drawable, gc, arcs, 4);
    return;
  }
  XFillRectangle(display, drawable, gc, x1, y1, unsigned(w), unsigned(h));
}

void OutlinePlain(Display* display, Drawable drawable, GC gc, const PanelStyle& style, int x1, int y1, int x2,
                  int y2) {
  XSetForeground(display, gc, style.borderPixel);
  XGCValues values{};
  values.line_width = style.lineWidth;
  XChangeGC(display, gc, GCLineWidth, &values);
  const int f = style.cornerRadius;
  if (f <= 0) {
    XDrawRectangle(display, drawable, gc, x1, y1, unsigned(x2 - x1), unsigned(y2 - y1));
    return;
  }
  XSegment sides[4] = {{short(x1 + f), short(y1), short(x2 - f), short(y1)},
                       {short(x2), short(y1 + f), short(x2), short(y2 - f)},
                       {short(x1), short(y1 + f), short(x1), short(y2 - f)},
                       {short(x1 + f), short(y2), short(x2 - f), short(y2)}};
  XDrawSegments(display, drawable, gc, sides, 4);
  XArc arcs[4];
  CornerArcs(x1, y1, x2, y2, f, arcs);
  XDrawArcs(display, drawable, gc, arcs, 4);
}

}  // namespace

int PanelCover(const PanelStyle* style, int x1, int y1, int x2, int y2, XRectangle out[3]) {
  if (!style || (kToolkitStyle.roundedPanels && style->rounded) || !FitsXRectangles(x1, y1, x2, y2)) return 0;
  const int w = x2 - x1, h = y2 - y1, f = style->cornerRadius;
  if (w <= 0 || h <= 0) return 0;
  if (f > 0 && 2 * int64_t(f) < std::min(w, h)) {
    CrossBands(x1, y1, x2, y2, f, out);
    return 3;
  }
  out[0] = RectangleOf(x1, y1, w, h);
  return 1;
}

void FillPanel(Display* display, Drawable drawable, GC gc, const PanelStyle* style, int x1, int y1, int x2, int y2) {
  if (!style) return;
  if (AttemptAntiAliasedPanel(display, drawable, gc, *style, x1, y1, x2, y2, 0.5)) return;
  FillPlain(display, drawable, gc, *style, x1, y1, x2, y2);
}

void DrawPanel(Display* display, Drawable drawable, GC gc, const PanelStyle* style, int x1, int y1, int x2, int y2) {
  if (!style) return;
  if (AttemptAntiAliasedPanel(display, drawable, gc, *style, x1, y1, x2, y2, 1.0)) return;
  FillPanel(display, drawable, gc, style, x1, y1, x2, y2);
  OutlinePlain(display, drawable, gc, *style, x1, y1, x2, y2);
}
