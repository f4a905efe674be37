// The GC record: plain drawing attributes, realised on the device only when
// a drawing call runs.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "X11/Xlib.h"

namespace xgraphics {
// A GC's protocol identifier, for XGContextFromGC: a process-wide count,
// never reused, apart from the font and drawable numbers.
GContext NewGContext();
}  // namespace xgraphics

struct _XGC {
  uint32_t foreground = 0;
  uint32_t background = 0x00FFFFFF;
  int32_t line_width = 1;
  int32_t line_style = LineSolid;
  int32_t cap_style = CapButt;
  int32_t join_style = JoinMiter;
  int32_t function = GXcopy;
  int32_t arc_mode = ArcPieSlice;
  Font font = 0;
  Pixmap clip_mask = None;
  int32_t clip_x_origin = 0;
  int32_t clip_y_origin = 0;
  std::vector<XRectangle> clip_rects;
  uint8_t has_clip_rects = 0;
  // Set by the attribute calls of gc_attributes.cpp (XChangeGC leaves them).
  uint32_t plane_mask = AllPlanes;
  int32_t fill_style = FillSolid;
  int32_t fill_rule = EvenOddRule;
  Pixmap tile = None;
  Pixmap stipple = None;
  int32_t ts_x_origin = 0;
  int32_t ts_y_origin = 0;
  int32_t subwindow_mode = ClipByChildren;
  int32_t graphics_exposures = True;
  int32_t dash_offset = 0;
  std::vector<unsigned char> dashes{4, 4};
  // Set once XSetDashes gave a list: only then do dashed lines use it.
  uint8_t has_dash_list = 0;
  GContext gcontext = xgraphics::NewGContext();
};

namespace xgraphics {

// Every live GC, in creation order. Kept with the display state.
std::vector<std::unique_ptr<_XGC>>& GcList();

// A GC handle is an address, so one that was freed, or that came from before
// an XCloseDisplay, must not be followed: every call that reads a GC asks
// LiveGc first, which gives the GC back while GcList holds it and null
// otherwise. Called with DisplayLock held. The three calls below keep its
// index in step with GcList.
GC LiveGc(GC gc);
GC AddGc(std::unique_ptr<_XGC> gc);
bool RemoveGc(GC gc);
void RemoveAllGcs();

}  // namespace xgraphics
