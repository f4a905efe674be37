// The process-wide display state: the one Display record, the drawable table
// behind every XID, and the backing stores of windows and pixmaps.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "X11/Xlib.h"
#include "X11/Xresource.h"
#include "display/display_lock.h"
#include "display/window_state.h"
#include "graphics/dc_selection.h"
#include "platform/win32.h"

struct _XDisplay {
  Visual visual;  // first, so that a Display pointer is a Visual pointer
  GC default_gc = nullptr;
  int32_t request_count = 0;
  std::deque<XEvent> event_queue;
  // What the Screen calls answer: the one screen and its depths. The default
  // visual shows 24-bit colour in 32-bit pixels, so it is offered at depth 32
  // and at depth 24; depth 1 has no visual.
  Screen screen{};
  Depth depths[3]{};
  // The database XrmSetDatabase gave; destroyed with the display.
  std::unique_ptr<_XrmHashBucketRec, void (*)(XrmDatabase)> resource_database{nullptr, XrmDestroyDatabase};
  // The context manager's table: (resource, context) -> the program's data.
  std::map<std::pair<XID, int>, XPointer> contexts;
};

namespace xdisplay {

struct DrawableRecord {
  uint8_t is_window = 0;
  uint8_t is_root = 0;
  HWND window = nullptr;
  // Holds the pen, brush, colours, font, clip region and raster operation
  // of the last drawing bracket on the drawable (`selection`), not the
  // defaults: code that draws through it outside a bracket sets what it uses.
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  uint32_t* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  uint32_t depth = 0;
  uint32_t background_pixel = 0;
  int32_t event_mask = 0;
  Atom wm_protocol = 0;
  uint8_t mapped = 0;
  int32_t draw_count = 0;
  // Writes that bypass the drawing brackets (XPutImage's direct path): a
  // clip region remembered for this drawable as a mask follows them.
  int32_t direct_writes = 0;
  xgraphics::DcSelection selection;
  WindowState window_state;  // windows only
};

// The current display, or null while none is open.
Display* CurrentDisplay();

// Owning list; an XID is a position plus one. Records are only appended and
// are emptied, never removed, until XCloseDisplay.
std::vector<std::unique_ptr<DrawableRecord>>& DrawableTable();

// The record an XID names, or null. Called with DisplayLock held.
DrawableRecord* LookupDrawable(XID id);
// Appends the record and returns its XID.
XID AddDrawable(std::unique_ptr<DrawableRecord> record);
// Gives the record a zeroed 32-bit top-down bitmap in its own memory DC.
bool CreateBackingStore(DrawableRecord& record, int32_t width, int32_t height);
// Replaces the backing store by one of the new size that keeps the old
// top-left picture and shows background_pixel elsewhere.
void ResizeBackingStore(DrawableRecord& record, int32_t width, int32_t height);
// Deletes the record's device context, then its bitmap, and clears them
// and what was known of the device context's selection.
void DiscardBackingStore(DrawableRecord& record);

// Fills the display's Screen record; RefreshScreen brings its size and
// default GC up to date.
void InitScreen(Display& display);
void RefreshScreen(Display& display);

// Presents every mapped window's backing store (PresentBackingStore): the
// work of XFlush, and the implicit flush of the event calls, which is no request.
// DisplayLock held.
void ShowMappedWindows();

// The screen shows what a window's backing store held when it was last
// presented; its device context keeps the box drawn since (GDI bounds
// accumulation, on from the start with the whole bitmap in it). Writers
// that bypass GDI add what they wrote with MarkChanged (right and bottom
// exclusive, cut to the bitmap).
void MarkChanged(const DrawableRecord& record, int64_t left, int64_t top, int64_t right, int64_t bottom);
// Copies the part drawn since the last present to the window on the screen,
// nothing when nothing was drawn.
void PresentBackingStore(DrawableRecord& record);

// The font table: font id -> GDI font and its XFontStruct, in id order.
struct FontEntry {
  HFONT font = nullptr;
  XFontStruct* record = nullptr;
};
std::map<Font, FontEntry>& FontTable();

}  // namespace xdisplay
