// XTextWidth, XDrawString and XDrawImageString: UTF-8 text measured and
// drawn through GDI in the font that the font table holds for its id.
#include <climits>
#include <cstring>
#include <string>

#include "display/display.h"
#include "display/display_lock.h"
#include "graphics/draw_state.h"
#include "graphics/font_lookup.h"
#include "graphics/utf8.h"

namespace xgraphics {
namespace {

// The first `count` bytes of the text as UTF-16 in `wide`. A NUL inside
// them ends the text, so nothing past a terminator is ever read. Short texts
// are terminated on the stack, so a status line allocates nothing.
void FirstBytesAsWide(const char* text, int count, std::wstring* wide) {
  size_t length = strnlen(text, size_t(count));
  char local[256];
  if (length < sizeof local) {
    std::memcpy(local, text, length);
    local[length] = '\0';
    Utf8ToWide(local, wide);
    return;
  }
  Utf8ToWide(std::string(text, length).c_str(), wide);
}

int MeasureWithFont(HFONT font, const char* text, int count) {
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return 0;
  HGDIOBJ previous = SelectObject(dc, font);
  std::wstring wide;
  FirstBytesAsWide(text, count, &wide);
  SIZE size{};
  GetTextExtentPoint32W(dc, wide.c_str(), int(wide.size()), &size);
  SelectObject(dc, previous);
  DeleteDC(dc);
  return size.cx;
}

// count x the widest advance, held to the int range for records built by
// hand with outlandish widths.
int EstimatedWidth(const XFontStruct& font, int count) {
  long long width = (long long)count * font.max_bounds.width;
  if (width > INT_MAX) return INT_MAX;
  if (width < INT_MIN) return INT_MIN;
  return int(width);
}

int DrawText(Drawable drawable, GC gc, int x, int y, const char* text, int length) {
  xdisplay::DisplayLockGuard lock;
  if (drawable == 0 || drawable > xdisplay::DrawableTable().size()) return 0;
  if (!gc) {
    Display* display = xdisplay::CurrentDisplay();
    if (!display) return 0;
    gc = display->default_gc;
  } else {
    gc = LiveGc(gc);
  }
  xdisplay::DrawableRecord* record = xdisplay::LookupDrawable(drawable);
  // A negative length draws nothing, as a count of 0 or less measures 0.
  if (!record || !record->dc || !text || !gc || length < 0) return 0;
  DrawBracket bracket(*record, gc, false);
  bracket.AlignText(TA_BASELINE);
  // Kept between calls (DisplayLock is held), so drawing allocates nothing.
  static std::wstring wide;
  FirstBytesAsWide(text, length, &wide);
  TextOutW(bracket.dc(), x, y, wide.c_str(), int(wide.size()));
  return 1;
}

}  // namespace
}  // namespace xgraphics

using namespace xgraphics;

extern "C" int XTextWidth(XFontStruct* font, const char* string, int count) {
  if (!string || count <= 0 || !font) return 0;
  xdisplay::DisplayLockGuard lock;
  if (FreedFontRecord(font)) return 0;
  auto& table = xdisplay::FontTable();
  auto found = table.find(font->fid);
  if (found == table.end()) return EstimatedWidth(*font, count);
  return MeasureWithFont(found->second.font, string, count);
}

extern "C" int XDrawString(Display*, Drawable drawable, GC gc, int x, int y, const char* string, int length) {
  return DrawText(drawable, gc, x, y, string, length);
}

// With the background mode left transparent by BeginDraw, the image form
// paints only the glyphs, exactly as XDrawString does.
extern "C" int XDrawImageString(Display*, Drawable drawable, GC gc, int x, int y, const char* string, int length) {
  return DrawText(drawable, gc, x, y, string, length);
}
