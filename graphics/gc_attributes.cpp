// The GC attributes beyond colours, lines, font and clipping: fill style and
// rule, tile, stipple and their origin, plane mask, subwindow mode, exposure
// flag, dashes. Like every GC setter they store the value as given and take
// effect at the next drawing call; a GC that is not live is ignored.
#include "display/display.h"
#include "graphics/gc.h"

using xdisplay::DisplayLockGuard;

namespace xgraphics {

// Counted from a base that font and drawable numbers never reach, so that a
// GContext handed to a call that expects either names nothing.
GContext NewGContext() {
  static GContext next = 0x10000000;
  return ++next;
}

}  // namespace xgraphics

namespace {

template <class Change>
int SetAttribute(GC gc, Change change) {
  DisplayLockGuard lock;
  if ((gc = xgraphics::LiveGc(gc))) change(*gc);
  return 1;
}

}  // namespace

extern "C" int XSetState(Display*, GC gc, uint32_t foreground, uint32_t background, int function,
                         uint32_t plane_mask) {
  return SetAttribute(gc, [&](_XGC& g) {
    g.foreground = foreground;
    g.background = background;
    g.function = function;
    g.plane_mask = plane_mask;
  });
}

extern "C" int XSetPlaneMask(Display*, GC gc, uint32_t plane_mask) {
  return SetAttribute(gc, [&](_XGC& g) { g.plane_mask = plane_mask; });
}

extern "C" int XSetFillStyle(Display*, GC gc, int fill_style) {
  return SetAttribute(gc, [&](_XGC& g) { g.fill_style = fill_style; });
}

extern "C" int XSetFillRule(Display*, GC gc, int fill_rule) {
  return SetAttribute(gc, [&](_XGC& g) { g.fill_rule = fill_rule; });
}

extern "C" int XSetTile(Display*, GC gc, Pixmap tile) {
  return SetAttribute(gc, [&](_XGC& g) { g.tile = tile; });
}

extern "C" int XSetStipple(Display*, GC gc, Pixmap stipple) {
  return SetAttribute(gc, [&](_XGC& g) { g.stipple = stipple; });
}

extern "C" int XSetTSOrigin(Display*, GC gc, int ts_x_origin, int ts_y_origin) {
  return SetAttribute(gc, [&](_XGC& g) {
    g.ts_x_origin = ts_x_origin;
    g.ts_y_origin = ts_y_origin;
  });
}

extern "C" int XSetArcMode(Display*, GC gc, int arc_mode) {
  return SetAttribute(gc, [&](_XGC& g) { g.arc_mode = arc_mode; });
}

extern "C" int XSetSubwindowMode(Display*, GC gc, int subwindow_mode) {
  return SetAttribute(gc, [&](_XGC& g) { g.subwindow_mode = subwindow_mode; });
}

extern "C" int XSetGraphicsExposures(Display*, GC gc, Bool graphics_exposures) {
  return SetAttribute(gc, [&](_XGC& g) { g.graphics_exposures = graphics_exposures; });
}

// A dash list is one or more non-zero lengths; anything else is refused
// and leaves the GC as it was.
extern "C" int XSetDashes(Display*, GC gc, int dash_offset, const char* dash_list, int n) {
  if (!dash_list || n <= 0) return 0;
  std::vector<unsigned char> dashes(dash_list, dash_list + n);
  for (unsigned char length : dashes)
    if (length == 0) return 0;
  return SetAttribute(gc, [&](_XGC& g) {
    g.dash_offset = dash_offset;
    g.dashes = std::move(dashes);
    g.has_dash_list = 1;
  });
}

extern "C" GContext XGContextFromGC(GC gc) {
  DisplayLockGuard lock;
  gc = xgraphics::LiveGc(gc);
  return gc ? gc->gcontext : 0;
}
