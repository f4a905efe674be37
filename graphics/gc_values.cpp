// Reading a GC's components back (XGetGCValues) and copying them from one
// GC to another (XCopyGC), one row per value-mask bit.
#include <array>

#include "display/display.h"
#include "graphics/gc.h"

using xdisplay::DisplayLockGuard;

namespace {

struct Component {
  uint32_t bit;
  void (*copy)(const _XGC& from, _XGC& to);
  void (*read)(const _XGC& from, XGCValues& to);
};

#define MARLISK_COMPONENT(bit, field, value_field)                                   \
  Component {                                                                          \
    bit, [](const _XGC& f, _XGC& t) { t.field = f.field; },                           \
        [](const _XGC& f, XGCValues& v) { v.value_field = decltype(v.value_field)(f.field); } \
  }

// The clip mask carries the rectangle list with it, so that a copy clips
// as its source does; the dash list has no member of its own in XGCValues.
constexpr std::array<Component, GCLastBit + 1> kComponents{{
    MARLISK_COMPONENT(GCFunction, function, function),
    MARLISK_COMPONENT(GCPlaneMask, plane_mask, plane_mask),
    MARLISK_COMPONENT(GCForeground, foreground, foreground),
    MARLISK_COMPONENT(GCBackground, background, background),
    MARLISK_COMPONENT(GCLineWidth, line_width, line_width),
    MARLISK_COMPONENT(GCLineStyle, line_style, line_style),
    MARLISK_COMPONENT(GCCapStyle, cap_style, cap_style),
    MARLISK_COMPONENT(GCJoinStyle, join_style, join_style),
    MARLISK_COMPONENT(GCFillStyle, fill_style, fill_style),
    MARLISK_COMPONENT(GCFillRule, fill_rule, fill_rule),
    MARLISK_COMPONENT(GCTile, tile, tile),
    MARLISK_COMPONENT(GCStipple, stipple, stipple),
    MARLISK_COMPONENT(GCTileStipXOrigin, ts_x_origin, ts_x_origin),
    MARLISK_COMPONENT(GCTileStipYOrigin, ts_y_origin, ts_y_origin),
    MARLISK_COMPONENT(GCFont, font, font),
    MARLISK_COMPONENT(GCSubwindowMode, subwindow_mode, subwindow_mode),
    MARLISK_COMPONENT(GCGraphicsExposures, graphics_exposures, graphics_exposures),
    MARLISK_COMPONENT(GCClipXOrigin, clip_x_origin, clip_x_origin),
    MARLISK_COMPONENT(GCClipYOrigin, clip_y_origin, clip_y_origin),
    Component{GCClipMask,
              [](const _XGC& f, _XGC& t) {
                t.clip_mask = f.clip_mask;
                t.clip_rects = f.clip_rects;
                t.has_clip_rects = f.has_clip_rects;
              },
              nullptr},
    MARLISK_COMPONENT(GCDashOffset, dash_offset, dash_offset),
    Component{GCDashList,
              [](const _XGC& f, _XGC& t) {
                t.dashes = f.dashes;
                t.has_dash_list = f.has_dash_list;
              },
              nullptr},
    MARLISK_COMPONENT(GCArcMode, arc_mode, arc_mode),
}};

#undef MARLISK_COMPONENT

constexpr bool BitsInOrder() {
  for (size_t i = 0; i < kComponents.size(); ++i)
    if (kComponents[i].bit != 1u << i) return false;
  return true;
}
static_assert(BitsInOrder());

constexpr uint32_t kAllComponents = (1u << (GCLastBit + 1)) - 1;

}  // namespace

// The clip mask and the dash list cannot be read back, as in Xlib: a mask
// that asks for them, or for bits beyond the last component, is refused.
extern "C" Status XGetGCValues(Display*, GC gc, uint32_t valuemask, XGCValues* values) {
  DisplayLockGuard lock;
  gc = xgraphics::LiveGc(gc);
  if (!gc || !values || (valuemask & ~kAllComponents) || (valuemask & (GCClipMask | GCDashList))) return 0;
  for (const Component& component : kComponents)
    if (valuemask & component.bit) component.read(*gc, *values);
  return 1;
}

extern "C" int XCopyGC(Display*, GC source, uint32_t valuemask, GC destination) {
  DisplayLockGuard lock;
  source = xgraphics::LiveGc(source);
  destination = xgraphics::LiveGc(destination);
  if (!source || !destination) return 0;
  if (source == destination) return 1;
  for (const Component& component : kComponents)
    if (valuemask & component.bit) component.copy(*source, *destination);
  return 1;
}
