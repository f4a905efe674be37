// XTextExtents, XTextExtents16, XQueryTextExtents(16) and XTextWidth16.
// Eight-bit text is UTF-8, as for XTextWidth; two-byte characters are
// UTF-16 units. A font the font table holds is measured by GDI, so the
// overall width is exactly what XTextWidth says; a record made by hand is
// measured from its own metrics.
#include <climits>
#include <vector>

#include "display/display.h"
#include "display/display_lock.h"
#include "graphics/font_lookup.h"
#include "graphics/text_measure.h"

namespace xgraphics {
namespace {

struct FontAnswers {
  int* direction;
  int* font_ascent;
  int* font_descent;
  XCharStruct* overall;
};

int Answer(const FontAnswers& out, const XFontStruct& font, const XCharStruct& overall) {
  if (out.direction) *out.direction = int(font.direction);
  if (out.font_ascent) *out.font_ascent = font.ascent;
  if (out.font_descent) *out.font_descent = font.descent;
  if (out.overall) *out.overall = overall;
  return 1;
}

std::vector<unsigned> BytesOf(const char* text, int count) {
  std::vector<unsigned> characters;
  for (int i = 0; text && i < count; ++i) characters.push_back(static_cast<unsigned char>(text[i]));
  return characters;
}

std::vector<unsigned> CharactersOf(const XChar2b* text, int count) {
  std::vector<unsigned> characters;
  for (int i = 0; text && i < count; ++i) characters.push_back(unsigned(text[i].byte1) << 8 | text[i].byte2);
  return characters;
}

XCharStruct ByRecord(const XFontStruct& font, const std::vector<unsigned>& characters) {
  return MeasureByRecord(font, characters.data(), int(characters.size()));
}

int EstimatedWidth(const XFontStruct& font, int count) {
  long long width = (long long)count * font.max_bounds.width;
  return int(width > INT_MAX ? INT_MAX : width < INT_MIN ? INT_MIN : width);
}

// The record the font table holds for an id, or null.
const XFontStruct* LoadedRecord(XID fid) {
  auto& table = xdisplay::FontTable();
  auto found = table.find(Font(fid));
  return found == table.end() ? nullptr : found->second.record;
}

}  // namespace
}  // namespace xgraphics

using namespace xgraphics;

extern "C" int XTextExtents(XFontStruct* font, const char* string, int nchars, int* direction, int* font_ascent,
                            int* font_descent, XCharStruct* overall) {
  if (!font) return 0;
  xdisplay::DisplayLockGuard lock;
  if (FreedFontRecord(font)) return 0;
  HFONT gdi_font = LoadedFont(font->fid);
  XCharStruct measured = gdi_font ? MeasureWide(gdi_font, WideFromBytes(string, nchars))
                                  : ByRecord(*font, BytesOf(string, nchars));
  return Answer({direction, font_ascent, font_descent, overall}, *font, measured);
}

extern "C" int XTextExtents16(XFontStruct* font, const XChar2b* string, int nchars, int* direction,
                              int* font_ascent, int* font_descent, XCharStruct* overall) {
  if (!font) return 0;
  xdisplay::DisplayLockGuard lock;
  if (FreedFontRecord(font)) return 0;
  HFONT gdi_font = LoadedFont(font->fid);
  XCharStruct measured = gdi_font ? MeasureWide(gdi_font, WideFromChar2b(string, nchars))
                                  : ByRecord(*font, CharactersOf(string, nchars));
  return Answer({direction, font_ascent, font_descent, overall}, *font, measured);
}

extern "C" int XQueryTextExtents(Display*, XID font_id, const char* string, int nchars, int* direction,
                                 int* font_ascent, int* font_descent, XCharStruct* overall) {
  xdisplay::DisplayLockGuard lock;
  const XFontStruct* font = LoadedRecord(font_id);
  if (!font) return 0;
  XCharStruct measured = MeasureWide(LoadedFont(font->fid), WideFromBytes(string, nchars));
  return Answer({direction, font_ascent, font_descent, overall}, *font, measured);
}

extern "C" int XQueryTextExtents16(Display*, XID font_id, const XChar2b* string, int nchars, int* direction,
                                   int* font_ascent, int* font_descent, XCharStruct* overall) {
  xdisplay::DisplayLockGuard lock;
  const XFontStruct* font = LoadedRecord(font_id);
  if (!font) return 0;
  XCharStruct measured = MeasureWide(LoadedFont(font->fid), WideFromChar2b(string, nchars));
  return Answer({direction, font_ascent, font_descent, overall}, *font, measured);
}

extern "C" int XTextWidth16(XFontStruct* font, const XChar2b* string, int count) {
  if (!string || count <= 0 || !font) return 0;
  xdisplay::DisplayLockGuard lock;
  if (FreedFontRecord(font)) return 0;
  HFONT gdi_font = LoadedFont(font->fid);
  if (!gdi_font) return EstimatedWidth(*font, count);
  return WidthWide(gdi_font, WideFromChar2b(string, count));
}
