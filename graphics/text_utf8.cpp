// Font sets, the Xutf8, Xmb and Xwc text calls and the locale queries. A font
// set is one font, the first name of its base-name list loaded as
// XLoadQueryFont loads it; as that font covers every character, no charset
// is ever missing. Text is UTF-8 throughout the library, so multibyte text
// is read as UTF-8 whatever the locale, and every locale is supported.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>

#include "display/display.h"
#include "display/display_lock.h"
#include "graphics/draw_state.h"
#include "graphics/text_measure.h"

// The set keeps its font's id and metrics beside the record, so that it
// stays safe to use and to free after XCloseDisplay has released the font.
struct _XOC {
  std::string base_names;
  std::string first_name;
  XFontStruct* font = nullptr;
  char* font_name = nullptr;  // first_name's characters
  Font fid = None;
  int ascent = 0;
  int descent = 0;
  XFontSetExtents extents{};
  char empty_default[1] = {'\0'};
};

namespace xgraphics {
namespace {

std::string FirstName(const char* list) {
  std::string names(list);
  std::string first = names.substr(0, names.find(','));
  size_t begin = first.find_first_not_of(" \t");
  size_t end = first.find_last_not_of(" \t");
  return begin == std::string::npos ? std::string() : first.substr(begin, end - begin + 1);
}

short ToShort(long long v) { return short(std::clamp<long long>(v, SHRT_MIN, SHRT_MAX)); }
unsigned short ToUnsignedShort(long long v) {
  return static_cast<unsigned short>(std::clamp<long long>(v, 0, USHRT_MAX));
}

XRectangle Box(long long x, long long y, long long width, long long height) {
  return {ToShort(x), ToShort(y), ToUnsignedShort(width), ToUnsignedShort(height)};
}

XRectangle LogicalBox(const _XOC& set, long long width) {
  return Box(0, -set.ascent, width, (long long)set.ascent + set.descent);
}

XRectangle InkBox(const XCharStruct& ink) {
  return Box(ink.lbearing, -ink.ascent, (long long)ink.rbearing - ink.lbearing, (long long)ink.ascent + ink.descent);
}

// Wide characters as UTF-16: they are UTF-16 units where wchar_t has 16
// bits, code points where it has 32; one that is no character becomes
// U+FFFD.
std::wstring WideFromWchar(const wchar_t* text, int count) {
  if (!text || count <= 0) return {};
  if constexpr (sizeof(wchar_t) == 2) return std::wstring(text, size_t(count));
  std::wstring wide;
  for (int i = 0; i < count; ++i) {
    uint32_t c = uint32_t(text[i]);
    if (c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) c = 0xFFFD;
    if (c < 0x10000) {
      wide.push_back(wchar_t(c));
      continue;
    }
    wide.push_back(wchar_t(0xD800 + ((c - 0x10000) >> 10)));
    wide.push_back(wchar_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
  }
  return wide;
}

void DrawWideInFontSet(Drawable drawable, XFontSet font_set, GC gc, int x, int y, const std::wstring& wide) {
  if (!font_set || wide.empty()) return;
  xdisplay::DisplayLockGuard lock;
  HFONT font = LoadedFont(font_set->fid);
  DrawTarget target = ResolveDrawTarget(drawable, gc);
  if (!target || !font) return;
  DrawBracket bracket(*target.drawable, target.gc, false);
  HGDIOBJ previous = SelectObject(bracket.dc(), font);
  bracket.AlignText(TA_BASELINE);
  TextOutW(bracket.dc(), x, y, wide.c_str(), int(wide.size()));
  SelectObject(bracket.dc(), previous);
}

void DrawInFontSet(Drawable drawable, XFontSet font_set, GC gc, int x, int y, const char* string, int num_bytes) {
  DrawWideInFontSet(drawable, font_set, gc, x, y, WideFromBytes(string, num_bytes));
}

int Escapement(XFontSet font_set, const std::wstring& wide) {
  if (!font_set) return 0;
  xdisplay::DisplayLockGuard lock;
  HFONT font = LoadedFont(font_set->fid);
  return font ? WidthWide(font, wide) : 0;
}

int Extents(XFontSet font_set, const std::wstring& wide, XRectangle* overall_ink, XRectangle* overall_logical) {
  if (!font_set) return 0;
  xdisplay::DisplayLockGuard lock;
  HFONT font = LoadedFont(font_set->fid);
  XCharStruct measured = font ? MeasureWide(font, wide) : XCharStruct{};
  if (overall_ink) *overall_ink = InkBox(measured);
  if (overall_logical) *overall_logical = LogicalBox(*font_set, measured.width);
  return measured.width;
}

}  // namespace
}  // namespace xgraphics

using namespace xgraphics;

extern "C" XFontSet XCreateFontSet(Display* display, const char* base_font_name_list, char*** missing_charset_list,
                                   int* missing_charset_count, char** def_string) {
  if (missing_charset_list) *missing_charset_list = nullptr;
  if (missing_charset_count) *missing_charset_count = 0;
  if (def_string) *def_string = nullptr;
  if (!base_font_name_list) return nullptr;
  auto set = std::make_unique<_XOC>();
  set->base_names = base_font_name_list;
  set->first_name = FirstName(base_font_name_list);
  set->font = XLoadQueryFont(display, set->first_name.c_str());
  if (!set->font) return nullptr;
  set->font_name = set->first_name.data();
  set->fid = set->font->fid;
  set->ascent = set->font->ascent;
  set->descent = set->font->descent;
  set->extents.max_logical_extent = LogicalBox(*set, set->font->max_bounds.width);
  set->extents.max_ink_extent = set->extents.max_logical_extent;
  if (def_string) *def_string = set->empty_default;
  return set.release();
}

extern "C" void XFreeFontSet(Display* display, XFontSet font_set) {
  if (!font_set) return;
  XUnloadFont(display, font_set->fid);
  delete font_set;
}

extern "C" int XFontsOfFontSet(XFontSet font_set, XFontStruct*** font_struct_list, char*** font_name_list) {
  if (!font_set) return 0;
  if (font_struct_list) *font_struct_list = &font_set->font;
  if (font_name_list) *font_name_list = &font_set->font_name;
  return 1;
}

extern "C" char* XBaseFontNameListOfFontSet(XFontSet font_set) {
  return font_set ? font_set->base_names.data() : nullptr;
}

extern "C" XFontSetExtents* XExtentsOfFontSet(XFontSet font_set) { return font_set ? &font_set->extents : nullptr; }

extern "C" void Xutf8DrawString(Display*, Drawable drawable, XFontSet font_set, GC gc, int x, int y,
                                const char* string, int num_bytes) {
  DrawInFontSet(drawable, font_set, gc, x, y, string, num_bytes);
}

// Glyphs only, as XDrawImageString draws them.
extern "C" void Xutf8DrawImageString(Display*, Drawable drawable, XFontSet font_set, GC gc, int x, int y,
                                     const char* string, int num_bytes) {
  DrawInFontSet(drawable, font_set, gc, x, y, string, num_bytes);
}

extern "C" int Xutf8TextEscapement(XFontSet font_set, const char* string, int num_bytes) {
  return Escapement(font_set, WideFromBytes(string, num_bytes));
}

extern "C" int Xutf8TextExtents(XFontSet font_set, const char* string, int num_bytes, XRectangle* overall_ink,
                                XRectangle* overall_logical) {
  return Extents(font_set, WideFromBytes(string, num_bytes), overall_ink, overall_logical);
}

extern "C" void XmbDrawString(Display* display, Drawable drawable, XFontSet font_set, GC gc, int x, int y,
                              const char* string, int num_bytes) {
  Xutf8DrawString(display, drawable, font_set, gc, x, y, string, num_bytes);
}

extern "C" void XmbDrawImageString(Display* display, Drawable drawable, XFontSet font_set, GC gc, int x, int y,
                                   const char* string, int num_bytes) {
  Xutf8DrawImageString(display, drawable, font_set, gc, x, y, string, num_bytes);
}

extern "C" int XmbTextEscapement(XFontSet font_set, const char* string, int num_bytes) {
  return Xutf8TextEscapement(font_set, string, num_bytes);
}

extern "C" int XmbTextExtents(XFontSet font_set, const char* string, int num_bytes, XRectangle* overall_ink,
                              XRectangle* overall_logical) {
  return Xutf8TextExtents(font_set, string, num_bytes, overall_ink, overall_logical);
}

extern "C" void XwcDrawString(Display*, Drawable drawable, XFontSet font_set, GC gc, int x, int y,
                              const wchar_t* string, int num_wchars) {
  DrawWideInFontSet(drawable, font_set, gc, x, y, WideFromWchar(string, num_wchars));
}

extern "C" void XwcDrawImageString(Display*, Drawable drawable, XFontSet font_set, GC gc, int x, int y,
                                   const wchar_t* string, int num_wchars) {
  DrawWideInFontSet(drawable, font_set, gc, x, y, WideFromWchar(string, num_wchars));
}

extern "C" int XwcTextEscapement(XFontSet font_set, const wchar_t* string, int num_wchars) {
  return Escapement(font_set, WideFromWchar(string, num_wchars));
}

extern "C" int XwcTextExtents(XFontSet font_set, const wchar_t* string, int num_wchars, XRectangle* overall_ink,
                              XRectangle* overall_logical) {
  return Extents(font_set, WideFromWchar(string, num_wchars), overall_ink, overall_logical);
}

extern "C" Bool XSupportsLocale(void) { return True; }

// There are no input or output method modifiers to set: the answer is the
// empty list, which is also what a later query gives.
extern "C" char* XSetLocaleModifiers(const char*) {
  static char none[1] = {'\0'};
  return none;
}
