// Area copies go through the drawing bracket only for its clip region: the
// GC's mask or rectangles decide which destination pixels change, while the
// copy itself is SRCCOPY of whole 32-bit words, untouched by the GC's
// function, colours and line attributes.
#include "display/display.h"
#include "graphics/draw_state.h"

using xdisplay::DisplayLockGuard;
using namespace xgraphics;

extern "C" int XCopyArea(Display*, Drawable source, Drawable destination, GC gc, int src_x, int src_y,
                         unsigned int width, unsigned int height, int dest_x, int dest_y) {
  DisplayLockGuard lock;
  xdisplay::DrawableRecord* from = xdisplay::LookupDrawable(source);
  DrawTarget target = ResolveDrawTarget(destination, gc);
  if (!from || !from->dc || !target) return 0;
  DrawBracket bracket(*target.drawable, target.gc, false);
  BitBlt(bracket.dc(), dest_x, dest_y, int(width), int(height), from->dc, src_x, src_y, SRCCOPY);
  return 1;
}
