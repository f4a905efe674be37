// DrawPanel and FillPanel: rectangles, with quarter-circle arcs at the
// corners when the style asks for a radius. DrawPanelAround leaves out of
// the fill what its caller paints over next.
#include "tavrin/panels.h"

#include "tavrin/panel_aa.h"
#include "toolkit/panel_frame.h"

#include <algorithm>

namespace {

constexpr int kQuarter = 90 * 64;

// Coordinates are worked out in 64 bits, so that no panel position, size
// or radius overflows, and then stored in the records' 16-bit fields.

// Top left, top right, bottom right, bottom left; each 2f wide and high.
void CornerArcs(int x1, int y1, int x2, int y2, int f, XArc arcs[4]) {
  const int64_t d = 2 * int64_t(f);
  const auto size = static_cast<unsigned short>(d);
  arcs[0] = {short(x1), short(y1), size, size, short(kQuarter), short(kQuarter)};
  arcs[1] = {short(x2 - d), short(y1), size, size, 0, short(kQuarter)};
  arcs[2] = {short(x2 - d), short(y2 - d), size, size, short(3 * kQuarter), short(kQuarter)};
  arcs[3] = {short(x1), short(y2 - d), size, size, short(2 * kQuarter), short(kQuarter)};
}

XRectangle RectangleOf(int64_t x, int64_t y, int64_t w, int64_t h) {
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
  const int64_t w = int64_t(x2) - x1, h = int64_t(y2) - y1, d = 2 * int64_t(f);
  out[0] = RectangleOf(int64_t(x1) + f, y1, w - d, f);
  out[1] = RectangleOf(x1, int64_t(y1) + f, w, h - d);
  out[2] = RectangleOf(int64_t(x1) + f, int64_t(y2) - f, w - d, f);
}

// `r` less `covered`, as at most four rectangles that do not overlap: the
// rows above and below it, then what lies left and right of it in its rows.
int LeaveOut(const XRectangle& r, const XRectangle* covered, XRectangle out[4]) {
  const int left = r.x, top = r.y, right = r.x + int(r.width), bottom = r.y + int(r.height);
  if (r.width == 0 || r.height == 0) return 0;
  if (!covered) {
    out[0] = r;
    return 1;
  }
  const int cl = std::max<int>(covered->x, left), ct = std::max<int>(covered->y, top);
  const int cr = std::min(covered->x + int(covered->width), right);
  const int cb = std::min(covered->y + int(covered->height), bottom);
  if (cl >= cr || ct >= cb) {
    out[0] = r;
    return 1;
  }
  int count = 0;
  if (ct > top) out[count++] = RectangleOf(left, top, right - left, ct - top);
  if (cb < bottom) out[count++] = RectangleOf(left, cb, right - left, bottom - cb);
  if (cl > left) out[count++] = RectangleOf(left, ct, cl - left, cb - ct);
  if (cr < right) out[count++] = RectangleOf(cr, ct, right - cr, cb - ct);
  return count;
}

// Fills the rectangles, each less `covered`, in their order.
void FillLeavingOut(Display* display, Drawable drawable, GC gc, const XRectangle* rectangles, int count,
                    const XRectangle* covered) {
  XRectangle pieces[12];
  int pieceCount = 0;
  for (int i = 0; i < count; ++i) pieceCount += LeaveOut(rectangles[i], covered, pieces + pieceCount);
  XFillRectangles(display, drawable, gc, pieces, pieceCount);
}

// The two rectangles of the rounded fill overlap in the middle. Where a
// second pass leaves the pixels of the first, the same pixels come from the
// three bands, so the middle is filled once, and `covered` can be left out
// of them. Otherwise how often the list fills the overlap depends on the
// list, so it is filled as it is.
void FillCross(Display* display, Drawable drawable, GC gc, int x1, int y1, int x2, int y2, int f,
               const XRectangle* covered) {
  const int64_t w = int64_t(x2) - x1, h = int64_t(y2) - y1, d = 2 * int64_t(f);
  XGCValues values{};
  if (FitsXRectangles(x1, y1, x2, y2) && XGetGCValues(display, gc, GCFunction, &values) &&
      RepeatsAsOnce(values.function)) {
    XRectangle rectangles[3];
    CrossBands(x1, y1, x2, y2, f, rectangles);
    FillLeavingOut(display, drawable, gc, rectangles, 3, covered);
    return;
  }
  XRectangle rectangles[2] = {RectangleOf(int64_t(x1) + f, y1, w - d, h), RectangleOf(x1, int64_t(y1) + f, w, h - d)};
  XFillRectangles(display, drawable, gc, rectangles, 2);
}

// `covered` only when the panel's coordinates fit XRectangle's.
void FillPlain(Display* display, Drawable drawable, GC gc, const PanelStyle& style, int x1, int y1, int x2, int y2,
               const XRectangle* covered) {
  const int64_t w = int64_t(x2) - x1, h = int64_t(y2) - y1;
  const int f = style.cornerRadius;
  if (f > 0 && 2 * int64_t(f) < std::min(w, h)) {
    XSetForeground(display, gc, style.fillPixel);
    FillCross(display, drawable, gc, x1, y1, x2, y2, f, covered);
    XArc arcs[4];
    CornerArcs(x1, y1, x2, y2, f, arcs);
    XFillArcs(display, drawable, gc, arcs, 4);
    return;
  }
  if (covered && w > 0 && h > 0) {
    const XRectangle whole = RectangleOf(x1, y1, w, h);
    FillLeavingOut(display, drawable, gc, &whole, 1, covered);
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
    XDrawRectangle(display, drawable, gc, x1, y1, unsigned(int64_t(x2) - x1), unsigned(int64_t(y2) - y1));
    return;
  }
  const short left = short(int64_t(x1) + f), right = short(int64_t(x2) - f);
  const short top = short(int64_t(y1) + f), bottom = short(int64_t(y2) - f);
  XSegment sides[4] = {{left, short(y1), right, short(y1)},
                       {short(x2), top, short(x2), bottom},
                       {short(x1), top, short(x1), bottom},
                       {left, short(y2), right, short(y2)}};
  XDrawSegments(display, drawable, gc, sides, 4);
  XArc arcs[4];
  CornerArcs(x1, y1, x2, y2, f, arcs);
  XDrawArcs(display, drawable, gc, arcs, 4);
}

// The plain panel, fill then outline.
void DrawPlain(Display* display, Drawable drawable, GC gc, const PanelStyle& style, int x1, int y1, int x2, int y2,
               const XRectangle* covered) {
  FillPlain(display, drawable, gc, style, x1, y1, x2, y2, covered);
  OutlinePlain(display, drawable, gc, style, x1, y1, x2, y2);
}

// The GC's state that the frame's pixels depend on, when the GC copies,
// fills solid, draws solid lines and writes every plane.
bool FrameKeyFor(Display* display, GC gc, const PanelStyle& style, int x1, int y1, int x2, int y2,
                 PanelFrameKey& key) {
  if (!FitsXRectangles(x1, y1, x2, y2)) return false;
  const int w = x2 - x1, h = y2 - y1, f = style.cornerRadius;
  if (f <= 0 || 2 * int64_t(f) >= std::min(w, h)) return false;
  if ((style.fillPixel | style.borderPixel) > 0xFFFFFFu) return false;
  XGCValues v{};
  const unsigned long mask = GCFunction | GCPlaneMask | GCFillStyle | GCLineWidth | GCLineStyle | GCCapStyle |
                             GCJoinStyle | GCArcMode;
  if (!XGetGCValues(display, gc, mask, &v) || v.function != GXcopy || uint32_t(v.plane_mask) != 0xFFFFFFFFu ||
      v.fill_style != FillSolid || v.line_style != LineSolid)
    return false;
  key = PanelFrameKey{w, h, f, style.lineWidth, v.line_width, v.cap_style, v.join_style, v.arc_mode};
  return true;
}

// The plain panel's pixels, with its corners and outline from the frame kept
// for its size: false, with nothing drawn, where that does not apply.
bool DrawFromFrame(Display* display, Drawable drawable, GC gc, const PanelStyle& style, int x1, int y1, int x2,
                   int y2, const XRectangle* covered) {
  PanelFrameKey key;
  if (!FrameKeyFor(display, gc, style, x1, y1, x2, y2, key)) return false;
  const PanelStyle drawn = style;
  const auto plain = [drawn](Display* d, Drawable target, GC g, uint32_t fill, uint32_t border, int a, int b, int c,
                             int e) {
    PanelStyle scratch = drawn;
    scratch.fillPixel = fill;
    scratch.borderPixel = border;
    DrawPlain(d, target, g, scratch, a, b, c, e, nullptr);
  };
  const std::shared_ptr<const PanelFrame> frame = CachedPanelFrame(display, gc, key, plain);
  if (!frame) return false;
  std::vector<XRectangle> border = frame->border;
  for (XRectangle& r : border) {
    if (!Fits16(int64_t(x1) + r.x) || !Fits16(int64_t(y1) + r.y)) return false;
    r.x = short(x1 + r.x);
    r.y = short(y1 + r.y);
  }
  if (!PaintFrameCorners(display, drawable, gc, *frame, x1, y1, style.fillPixel, style.borderPixel)) return false;
  XSetForeground(display, gc, style.fillPixel);
  FillCross(display, drawable, gc, x1, y1, x2, y2, style.cornerRadius, covered);
  XSetForeground(display, gc, style.borderPixel);
  XGCValues values{};
  values.line_width = style.lineWidth;
  XChangeGC(display, gc, GCLineWidth, &values);
  XFillRectangles(display, drawable, gc, border.data(), int(border.size()));
  return true;
}

void DrawPanelWithout(Display* display, Drawable drawable, GC gc, const PanelStyle& style, int x1, int y1, int x2,
                      int y2, const XRectangle* covered) {
  if (AttemptAntiAliasedPanel(display, drawable, gc, style, x1, y1, x2, y2, 1.0)) return;
  // The frame stands for the plain drawing only where no anti-aliased
  // attempt can draw instead.
  const bool plainOnly = !(kToolkitStyle.roundedPanels && style.rounded);
  if (plainOnly && DrawFromFrame(display, drawable, gc, style, x1, y1, x2, y2, covered)) return;
  if (!AttemptAntiAliasedPanel(display, drawable, gc, style, x1, y1, x2, y2, 0.5))
    FillPlain(display, drawable, gc, style, x1, y1, x2, y2, covered);
  OutlinePlain(display, drawable, gc, style, x1, y1, x2, y2);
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
  FillPlain(display, drawable, gc, *style, x1, y1, x2, y2, nullptr);
}

void DrawPanel(Display* display, Drawable drawable, GC gc, const PanelStyle* style, int x1, int y1, int x2, int y2) {
  if (style) DrawPanelWithout(display, drawable, gc, *style, x1, y1, x2, y2, nullptr);
}

void DrawPanelAround(Display* display, Drawable drawable, GC gc, const PanelStyle* style, int x1, int y1, int x2,
                     int y2, const XRectangle& covered) {
  if (!style) return;
  // A tile or stipple may be the drawable itself, and then what the fill
  // leaves out would show through where the pattern is read.
  XGCValues values{};
  const bool solid = XGetGCValues(display, gc, GCFillStyle, &values) && values.fill_style == FillSolid;
  DrawPanelWithout(display, drawable, gc, *style, x1, y1, x2, y2,
                   solid && FitsXRectangles(x1, y1, x2, y2) ? &covered : nullptr);
}
