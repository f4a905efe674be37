#include "graphics/text_measure.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "display/display.h"
#include "graphics/utf8.h"

namespace xgraphics {
namespace {

constexpr MAT2 kIdentity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};

// A memory DC with the font selected, for the length of one measurement.
class FontDc {
 public:
  explicit FontDc(HFONT font) : dc_(CreateCompatibleDC(nullptr)) {
    if (dc_) previous_ = SelectObject(dc_, font);
  }
  ~FontDc() {
    if (!dc_) return;
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
  }
  FontDc(const FontDc&) = delete;
  FontDc& operator=(const FontDc&) = delete;
  HDC dc() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ previous_ = nullptr;
};

// GDI gives a glyph without ink a 1 x 1 box; its bitmap has no bytes.
bool Blank(HDC dc, unsigned character, const GLYPHMETRICS& glyph) {
  if (glyph.gmBlackBoxX > 1 || glyph.gmBlackBoxY > 1) return false;
  GLYPHMETRICS bitmap{};
  return GetGlyphOutlineW(dc, character, GGO_BITMAP, &bitmap, 0, nullptr, &kIdentity) == 0;
}

// A glyph without ink (a space) has zero bearings, ascent and descent.
XCharStruct GlyphMetrics(HDC dc, unsigned character) {
  GLYPHMETRICS glyph{};
  XCharStruct metrics{};
  if (GetGlyphOutlineW(dc, character, GGO_METRICS, &glyph, 0, nullptr, &kIdentity) == GDI_ERROR) return metrics;
  metrics.width = glyph.gmCellIncX;
  if (Blank(dc, character, glyph)) return metrics;
  metrics.lbearing = glyph.gmptGlyphOrigin.x;
  metrics.rbearing = glyph.gmptGlyphOrigin.x + int(glyph.gmBlackBoxX);
  metrics.ascent = glyph.gmptGlyphOrigin.y;
  metrics.descent = int(glyph.gmBlackBoxY) - glyph.gmptGlyphOrigin.y;
  return metrics;
}

// The code point at text[*at], moving *at past it; a surrogate pair is one.
unsigned NextCodePoint(const std::wstring& text, size_t* at) {
  unsigned unit = unsigned(text[*at]) & 0xFFFF;
  ++*at;
  if (unit >= 0xD800 && unit < 0xDC00 && *at < text.size()) {
    unsigned low = unsigned(text[*at]) & 0xFFFF;
    if (low >= 0xDC00 && low < 0xE000) {
      ++*at;
      return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    }
  }
  return unit;
}

// Adds a character's ink at pen position x to the overall box; `first`
// says whether it is the first character.
void AddInk(XCharStruct& overall, const XCharStruct& glyph, long long x, bool first) {
  auto clamp = [](long long v) { return int(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
  int left = clamp(x + glyph.lbearing), right = clamp(x + glyph.rbearing);
  if (first) {
    overall.lbearing = left;
    overall.rbearing = right;
    overall.ascent = glyph.ascent;
    overall.descent = glyph.descent;
    return;
  }
  overall.lbearing = std::min(overall.lbearing, left);
  overall.rbearing = std::max(overall.rbearing, right);
  overall.ascent = std::max(overall.ascent, glyph.ascent);
  overall.descent = std::max(overall.descent, glyph.descent);
}

}  // namespace

HFONT LoadedFont(Font fid) {
  auto& table = xdisplay::FontTable();
  auto found = table.find(fid);
  return found == table.end() ? nullptr : found->second.font;
}

std::wstring WideFromBytes(const char* text, int count) {
  if (!text || count <= 0) return {};
  return Utf8ToWide(std::string(text, strnlen(text, size_t(count))).c_str());
}

std::wstring WideFromChar2b(const XChar2b* text, int count) {
  std::wstring wide;
  if (!text || count <= 0) return wide;
  wide.reserve(size_t(count));
  for (int i = 0; i < count; ++i) wide.push_back(wchar_t(text[i].byte1 << 8 | text[i].byte2));
  return wide;
}

XCharStruct MeasureWide(HFONT font, const std::wstring& text) {
  XCharStruct overall{};
  if (text.empty()) return overall;
  FontDc measure(font);
  if (!measure.dc()) return overall;
  long long x = 0;
  for (size_t at = 0; at < text.size();) {
    bool first = at == 0;
    XCharStruct glyph = GlyphMetrics(measure.dc(), NextCodePoint(text, &at));
    AddInk(overall, glyph, x, first);
    x += glyph.width;
  }
  SIZE size{};
  GetTextExtentPoint32W(measure.dc(), text.c_str(), int(text.size()), &size);
  overall.width = size.cx;
  return overall;
}

int WidthWide(HFONT font, const std::wstring& text) {
  if (text.empty()) return 0;
  FontDc measure(font);
  SIZE size{};
  if (measure.dc()) GetTextExtentPoint32W(measure.dc(), text.c_str(), int(text.size()), &size);
  return size.cx;
}

void CharMetrics(HFONT font, unsigned first, int count, XCharStruct* metrics) {
  FontDc measure(font);
  for (int i = 0; i < count; ++i)
    metrics[i] = measure.dc() ? GlyphMetrics(measure.dc(), first + unsigned(i)) : XCharStruct{};
}

namespace {

// The per_char entry of a character, row byte1 and column byte2 of the
// record's table, or null when the record lists no such character.
const XCharStruct* ListedMetrics(const XFontStruct& font, unsigned character) {
  unsigned byte1 = character >> 8, byte2 = character & 0xFF;
  if (!font.per_char || byte1 < font.min_byte1 || byte1 > font.max_byte1 || byte2 < font.min_char_or_byte2 ||
      byte2 > font.max_char_or_byte2)
    return nullptr;
  size_t columns = size_t(font.max_char_or_byte2 - font.min_char_or_byte2) + 1;
  return &font.per_char[size_t(byte1 - font.min_byte1) * columns + (byte2 - font.min_char_or_byte2)];
}

}  // namespace

XCharStruct MeasureByRecord(const XFontStruct& font, const unsigned* characters, int count) {
  XCharStruct overall{};
  long long x = 0;
  for (int i = 0; i < count; ++i) {
    const XCharStruct* listed = ListedMetrics(font, characters[i]);
    const XCharStruct& glyph = listed ? *listed : font.max_bounds;
    AddInk(overall, glyph, x, i == 0);
    x += glyph.width;
  }
  overall.width = int(std::clamp<long long>(x, INT_MIN, INT_MAX));
  return overall;
}

}  // namespace xgraphics
