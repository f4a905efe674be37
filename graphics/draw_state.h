// Realising a GC on a drawable's device context for one drawing call:
// BeginDraw makes the device context draw with the GC's pen, brush, colours,
// font, clip region and raster operation, selecting only what differs from
// what the drawable's last bracket left there (DcSelection); EndDraw takes
// back what was made for this call alone.
#pragma once

#include <cstdint>

#include "X11/Xlib.h"
#include "display/display.h"
#include "graphics/dc_selection.h"
#include "graphics/gc.h"
#include "platform/win32.h"

namespace xgraphics {

struct DrawState {
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HRGN region = nullptr;
  uint8_t pen_shared = 0;
  uint8_t brush_shared = 0;
  uint8_t region_shared = 0;
  HGDIOBJ old_pen = nullptr;
  HGDIOBJ old_brush = nullptr;
  HGDIOBJ old_font = nullptr;
  int32_t old_rop2 = 0;
  HDC dc = nullptr;
  DcSelection* selection = nullptr;
  // Set under the plain rule, whose EndDraw puts everything back.
  uint8_t restore = 0;
};

// The plain rule, which the remembered selection must match pixel for pixel:
// every bracket selects the whole GC and EndDraw restores the device context.
// Off unless a test turns it on.
void SetRealiseInFull(bool on);

// What a bracket leaves selected no longer holds once its object is deleted:
// a font about to be deleted is taken out of every drawable's device context.
void ReleaseSelectedFont(HFONT font);

// The caller holds DisplayLock and has checked that the drawable has a
// device context. `hollow` is true for the outline calls.
void BeginDraw(DrawState& state, xdisplay::DrawableRecord& drawable, GC gc, bool hollow);
void EndDraw(DrawState& state);
HRGN BuildClipRegion(GC gc);
COLORREF PixelToColorref(uint32_t pixel);

// The lead-in of every drawing call, run with DisplayLock held: the drawable
// must have a device context, and a null GC stands for the display's default
// GC. Nothing is to be drawn when the target is false.
struct DrawTarget {
  xdisplay::DrawableRecord* drawable = nullptr;
  GC gc = nullptr;
  explicit operator bool() const { return drawable && gc; }
};
DrawTarget ResolveDrawTarget(Drawable drawable, GC gc);

// BeginDraw for a scope; EndDraw runs on every exit, exceptions included.
class DrawBracket {
 public:
  DrawBracket(xdisplay::DrawableRecord& drawable, GC gc, bool hollow) { BeginDraw(state_, drawable, gc, hollow); }
  ~DrawBracket() { EndDraw(state_); }
  DrawBracket(const DrawBracket&) = delete;
  DrawBracket& operator=(const DrawBracket&) = delete;

  HDC dc() const { return state_.dc; }
  const DrawState& state() const { return state_; }
  // SetTextAlign, skipped when the device context already aligns so.
  void AlignText(UINT align);

 private:
  DrawState state_;
};

}  // namespace xgraphics
