// Cursors: XIDs of their own for Win32 cursors. A shape of the cursor font
// becomes the nearest system cursor; a pixmap cursor a monochrome Win32
// cursor, each colour shown as black or white, whichever is nearer. A
// window shows its own cursor, or its nearest ancestor's, through
// WM_SETCURSOR (display/window_proc.cpp).
#include <map>
#include <vector>

#include "X11/cursorfont.h"
#include "display/windows.h"

namespace xdisplay {
namespace {

struct CursorEntry {
  HCURSOR handle = nullptr;
  bool owned = false;  // made by CreateCursor, so destroyed with the XID
};

struct CursorTable {
  std::map<Cursor, CursorEntry> entries;
  Cursor next_id = 1;
};

// Lives for the process, like the font ids; guarded by DisplayLock.
CursorTable& Cursors() {
  static CursorTable table;
  return table;
}

struct ShapeCursor {
  unsigned int shape;
  WORD system_id;
};

// The cursor-font shapes that have a near system cursor; every other shape
// shows the arrow.
constexpr ShapeCursor kShapeCursors[] = {
    {XC_xterm, 32513},          {XC_watch, 32514},           {XC_clock, 32514},
    {XC_crosshair, 32515},      {XC_cross, 32515},           {XC_tcross, 32515},
    {XC_cross_reverse, 32515},  {XC_diamond_cross, 32515},   {XC_plus, 32515},
    {XC_target, 32515},         {XC_sb_up_arrow, 32516},     {XC_based_arrow_up, 32516},
    {XC_center_ptr, 32516},     {XC_top_left_corner, 32642}, {XC_bottom_right_corner, 32642},
    {XC_top_right_corner, 32643}, {XC_bottom_left_corner, 32643}, {XC_sb_h_double_arrow, 32644},
    {XC_left_side, 32644},      {XC_right_side, 32644},      {XC_sb_v_double_arrow, 32645},
    {XC_top_side, 32645},       {XC_bottom_side, 32645},     {XC_double_arrow, 32645},
    {XC_fleur, 32646},          {XC_sizing, 32646},          {XC_X_cursor, 32648},
    {XC_pirate, 32648},         {XC_hand1, 32649},           {XC_hand2, 32649},
    {XC_question_arrow, 32651},
};

// Each row names a shape of the cursor font (an even number below
// XC_num_glyphs) that no other row names.
constexpr bool EachShapeOnce() {
  for (const ShapeCursor& row : kShapeCursors) {
    if (row.shape % 2 != 0 || row.shape >= XC_num_glyphs) return false;
    int rows = 0;
    for (const ShapeCursor& other : kShapeCursors) rows += other.shape == row.shape;
    if (rows != 1) return false;
  }
  return true;
}
static_assert(EachShapeOnce());

WORD SystemCursorOf(unsigned int shape) {
  for (const ShapeCursor& row : kShapeCursors)
    if (row.shape == shape) return row.system_id;
  return 32512;  // the arrow
}

Cursor AddCursor(HCURSOR handle, bool owned) {
  if (!handle) return None;
  CursorTable& table = Cursors();
  Cursor id = table.next_id++;
  table.entries.emplace(id, CursorEntry{handle, owned});
  return id;
}

HCURSOR HandleOf(Cursor cursor) {
  auto found = Cursors().entries.find(cursor);
  return found == Cursors().entries.end() ? nullptr : found->second.handle;
}

bool White(const XColor* color) {
  if (!color) return false;
  return 299u * color->red + 587u * color->green + 114u * color->blue >= 1000u * 0x8000u;
}

bool BitSet(const DrawableRecord& bitmap, int32_t x, int32_t y) {
  if (x >= bitmap.width || y >= bitmap.height || !bitmap.pixels) return false;
  return (bitmap.pixels[size_t(y) * size_t(bitmap.width) + size_t(x)] & 0xFFFFFF) != 0;
}

// If the pointer is over the window's top-level window, its cursor changes
// now rather than at the next move.
void RefreshCursor(Window window) {
  DrawableRecord* top = LiveWindow(TopLevelOf(window));
  POINT cursor{};
  if (!top || !GetCursorPos(&cursor) || WindowFromPoint(cursor) != top->window) return;
  SendMessageW(top->window, WM_SETCURSOR, reinterpret_cast<WPARAM>(top->window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

}  // namespace

void DefineWindowCursor(Window window, Cursor cursor) {
  DrawableRecord* record = AnyLiveWindow(window);
  if (!record) return;
  record->window_state.cursor = cursor;
  RefreshCursor(window);
}

HCURSOR WindowCursor(Window window) {
  while (DrawableRecord* record = AnyLiveWindow(window)) {
    if (HCURSOR handle = HandleOf(record->window_state.cursor)) return handle;
    if (!IsChild(*record)) break;
    window = record->window_state.parent;
  }
  return nullptr;
}

}  // namespace xdisplay

using namespace xdisplay;

// Shapes are the even glyph numbers below XC_num_glyphs.
extern "C" Cursor XCreateFontCursor(Display*, unsigned int shape) {
  DisplayLockGuard lock;
  if (shape >= XC_num_glyphs || shape % 2) return None;
  return AddCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(SystemCursorOf(shape))), false);
}

// Taken as a glyph of the cursor font, whichever font is named.
extern "C" Cursor XCreateGlyphCursor(Display* display, Font, Font, unsigned int source_char, unsigned int,
                                     XColor const*, XColor const*) {
  return XCreateFontCursor(display, source_char & ~1u);
}

// Where the mask is set (everywhere without one) the cursor shows the
// foreground for a set source bit, else the background.
extern "C" Cursor XCreatePixmapCursor(Display*, Pixmap source, Pixmap mask, XColor* foreground, XColor* background,
                                      unsigned int x, unsigned int y) {
  DisplayLockGuard lock;
  DrawableRecord* bits = LookupDrawable(source);
  DrawableRecord* shown = mask == None ? nullptr : LookupDrawable(mask);
  if (!bits || bits->is_window || !bits->pixels || (mask != None && (!shown || !shown->pixels))) return None;
  int32_t width = bits->width, height = bits->height;
  size_t row = size_t((width + 15) / 16) * 2;
  std::vector<uint8_t> and_plane(row * size_t(height), 0xFF), xor_plane(row * size_t(height), 0);
  bool white_on = White(foreground), white_off = White(background);
  for (int32_t py = 0; py < height; ++py)
    for (int32_t px = 0; px < width; ++px) {
      if (shown && !BitSet(*shown, px, py)) continue;
      uint8_t bit = uint8_t(0x80 >> (px % 8));
      size_t at = size_t(py) * row + size_t(px) / 8;
      and_plane[at] &= uint8_t(~bit);
      if (BitSet(*bits, px, py) ? white_on : white_off) xor_plane[at] |= bit;
    }
  HCURSOR handle = CreateCursor(GetModuleHandleW(nullptr), int(x), int(y), width, height, and_plane.data(),
                                xor_plane.data());
  return AddCursor(handle, true);
}

extern "C" int XRecolorCursor(Display*, Cursor, XColor*, XColor*) { return 1; }

extern "C" Status XQueryBestCursor(Display*, Drawable, unsigned int width, unsigned int height,
                                   unsigned int* width_return, unsigned int* height_return) {
  if (width_return) *width_return = width;
  if (height_return) *height_return = height;
  return 1;
}

// Windows that still name the cursor fall back to their ancestors' or the arrow.
extern "C" int XFreeCursor(Display*, Cursor cursor) {
  DisplayLockGuard lock;
  auto& entries = Cursors().entries;
  auto found = entries.find(cursor);
  if (found == entries.end()) return 1;
  if (found->second.owned) DestroyCursor(found->second.handle);
  entries.erase(found);
  return 1;
}

extern "C" int XDefineCursor(Display*, Window window, Cursor cursor) {
  DisplayLockGuard lock;
  DefineWindowCursor(window, cursor);
  return 1;
}

extern "C" int XUndefineCursor(Display* display, Window window) { return XDefineCursor(display, window, None); }
