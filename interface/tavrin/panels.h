// Panels: the toolkit's style record and the filled, outlined panels drawn
// from it with plain X primitives.
#pragma once

#include <cstdint>
#include <string>

#include "X11/Xlib.h"
#include "tavrin/rgb.h"

struct PanelStyle {
  uint32_t fillPixel = 0;
  uint32_t edgePixel = 0;
  uint32_t borderPixel = 0;
  uint32_t textPixel = 0;
  Rgb surface;
  Rgb edgeRgb;
  Rgb borderRgb;
  Rgb textRgb;
  bool rounded = false;
  int32_t cornerRadius = 0;
  int32_t lineWidth = 1;
  XFontStruct* panelFont = nullptr;
  std::string name;
};

// The panel from (x1, y1) to (x2, y2), filled and outlined. Draws with the
// caller's GC and leaves its foreground at borderPixel and its line width at
// lineWidth. A null style draws nothing.
void DrawPanel(Display* display, Drawable drawable, GC gc, const PanelStyle* style, int x1, int y1, int x2, int y2);

// DrawPanel for a caller that paints over `covered` whole right after, with
// every pixel replaced: the fill may leave `covered` out. Every pixel
// outside `covered`, and the GC, are left as DrawPanel leaves them, as long
// as the drawable is not the GC's own clip mask.
void DrawPanelAround(Display* display, Drawable drawable, GC gc, const PanelStyle* style, int x1, int y1, int x2,
                     int y2, const XRectangle& covered);

// The panel's fill alone. With a corner radius that fits, the foreground is
// set to fillPixel and left there; otherwise one rectangle is filled in the
// foreground the caller left.
void FillPanel(Display* display, Drawable drawable, GC gc, const PanelStyle* style, int x1, int y1, int x2, int y2);

// The rectangles that FillPanel's plain form paints over whatever lies
// beneath when drawn through a GC with GXcopy, a solid fill, every plane and
// no clip: the rounded fill's top band, middle and bottom band, or the whole
// panel. Their number, 0 while the anti-aliased attempt may draw instead or
// a coordinate leaves the 16-bit range.
int PanelCover(const PanelStyle* style, int x1, int y1, int x2, int y2, XRectangle out[3]);
