/*
 * Creates GC records, stores drawing attributes in them and frees them. Each exported call takes
 * DisplayLock first, and those given a GC have LiveGc check the handle before they touch the
 * record. Values are stored without a range check. For a handle that is not live the XSet calls
 * still return 1, while XChangeGC and XFreeGC return 0. Clip mask and clip rectangles replace each
 * other, and has_clip_rects records which was set last.
 */
#include "graphics/gc.h"

#include "display/display.h"

namespace xgraphics {

// The list owns the records through pointers, so a GC handle keeps its address when the vector
// grows or closes a gap. Being a local static, it is built on first use.
std::vector<std::unique_ptr<_XGC>>& GcList() {
  static std::vector<std::unique_ptr<_XGC>> list;
  return list;
}

}  // namespace xgraphics

using xdisplay::DisplayLockGuard;
using xgraphics::GcList;

extern "C" GC XCreateGC(Display* display, Drawable, uint32_t valuemask, XGCValues* values) {
  DisplayLockGuard lock;
  GC gc = xgraphics::AddGc(std::make_unique<_XGC>());
  // XChangeGC takes DisplayLock again while it is held here, so the lock has to be re-entrant.
  if (values && valuemask != 0) XChangeGC(display, gc, valuemask, values);
  return gc;
}

extern "C" int XChangeGC(Display*, GC gc, uint32_t valuemask, XGCValues* values) {
  DisplayLockGuard lock;
  gc = xgraphics::LiveGc(gc);
  if (!gc || !values) return 0;
  if (valuemask & GCFunction) gc->function = values->function;
  if (valuemask & GCForeground) gc->foreground = values->foreground;
  if (valuemask & GCBackground) gc->background = values->background;
  if (valuemask & GCLineWidth) gc->line_width = values->line_width;
  if (valuemask & GCLineStyle) gc->line_style = values->line_style;
  if (valuemask & GCCapStyle) gc->cap_style = values->cap_style;
  if (valuemask & GCJoinStyle) gc->join_style = values->join_style;
  if (valuemask & GCFont) gc->font = values->font;
  // A mask, even None, ends rectangle clipping. The old entries stay in clip_rects, so the flag
  // has to be tested before the list is used.
  if (valuemask & GCClipMask) {
    gc->clip_mask = values->clip_mask;
    gc->has_clip_rects = 0;
  }
  if (valuemask & GCClipXOrigin) gc->clip_x_origin = values->clip_x_origin;
  if (valuemask & GCClipYOrigin) gc->clip_y_origin = values->clip_y_origin;
  if (valuemask & GCArcMode) gc->arc_mode = values->arc_mode;
  return 1;
}

extern "C" int XFreeGC(Display*, GC gc) {
  DisplayLockGuard lock;
  if (!xgraphics::LiveGc(gc)) return 0;
  // Cleared before the record is retired, so that the display does not keep the handle of a freed
  // GC as its default.
  if (Display* display = xdisplay::CurrentDisplay(); display && display->default_gc == gc)
    display->default_gc = nullptr;
  return xgraphics::RemoveGc(gc) ? 1 : 0;
}

extern "C" int XSetForeground(Display*, GC gc, uint32_t foreground) {
  DisplayLockGuard lock;
  if ((gc = xgraphics::LiveGc(gc))) gc->foreground = foreground;
  return 1;
}

extern "C" int XSetBackground(Display*, GC gc, uint32_t background) {
  DisplayLockGuard lock;
  if ((gc = xgraphics::LiveGc(gc))) gc->background = background;
  return 1;
}

extern "C" int XSetFunction(Display*, GC gc, int function) {
  DisplayLockGuard lock;
  if ((gc = xgraphics::LiveGc(gc))) gc->function = function;
  return 1;
}

extern "C" int XSetFont(Display*, GC gc, Font font) {
  DisplayLockGuard lock;
  if ((gc = xgraphics::LiveGc(gc))) gc->font = font;
  return 1;
}

extern "C" int XSetLineAttributes(Display*, GC gc, unsigned int line_width, int line_style, int cap_style,
                                  int join_style) {
  DisplayLockGuard lock;
  if ((gc = xgraphics::LiveGc(gc))) {
    gc->line_width = int32_t(line_width);
    gc->line_style = line_style;
    gc->cap_style = cap_style;
    gc->join_style = join_style;
  }
  return 1;
}

extern "C" int XSetClipMask(Display*, GC gc, Pixmap pixmap) {
  DisplayLockGuard lock;
  if ((gc = xgraphics::LiveGc(gc))) {
    gc->clip_mask = pixmap;
    gc->has_clip_rects = 0;
  }
  return 1;
}

extern "C" int XSetClipOrigin(Display*, GC gc, int clip_x_origin, int clip_y_origin) {
  DisplayLockGuard lock;
  if ((gc = xgraphics::LiveGc(gc))) {
    gc->clip_x_origin = clip_x_origin;
    gc->clip_y_origin = clip_y_origin;
  }
  return 1;
}

extern "C" int XSetClipRectangles(Display*, GC gc, int clip_x_origin, int clip_y_origin, XRectangle* rectangles,
                                  int n, int) {
  DisplayLockGuard lock;
  if (!(gc = xgraphics::LiveGc(gc))) return 1;
  gc->clip_mask = None;
  gc->clip_x_origin = clip_x_origin;
  gc->clip_y_origin = clip_y_origin;
  // A negative count or a missing list is taken as the empty list, which
  // clips everything away.
  if (rectangles && n > 0)
    gc->clip_rects.assign(rectangles, rectangles + n);
  else
    gc->clip_rects.clear();
  // Set for an empty list too: flag 1 with no rectangles clips everything, whereas flag 0 means no
  // rectangle clipping at all.
  gc->has_clip_rects = 1;
  return 1;
}
