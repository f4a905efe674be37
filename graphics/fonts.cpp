// XLoadQueryFont, XLoadFont, XQueryFont, XFreeFontInfo, XFreeFont and
// XUnloadFont: X font names onto the two GDI faces, and the process-wide
// font table.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/display_lock.h"
#include "graphics/draw_state.h"
#include "graphics/font_lookup.h"
#include "graphics/text_measure.h"

namespace xgraphics {
namespace {

Font next_font_id = 1;

constexpr int kDefaultPixelSize = 13;
constexpr int kPixelSizeField = 7;

struct FaceChoice {
  const wchar_t* face;
  DWORD pitch_and_family;
};
constexpr FaceChoice kFixedFace{L"Consolas", FIXED_PITCH | FF_MODERN};
constexpr FaceChoice kProportionalFace{L"Tahoma", VARIABLE_PITCH | FF_SWISS};
static_assert((FIXED_PITCH | FF_MODERN) == 0x31 && (VARIABLE_PITCH | FF_SWISS) == 0x22);

// What a name asks for, read as XLoadQueryFont reads it.
struct FontRequest {
  int height = -kDefaultPixelSize;
  bool fixed = false;
  int weight = FW_NORMAL;
  bool italic = false;
};

std::vector<std::string> SplitFields(const std::string& name) {
  std::vector<std::string> fields(1);
  for (char c : name) {
    if (c == '-')
      fields.emplace_back();
    else
      fields.back() += c;
  }
  return fields;
}

// atoi's reading of a field, held to the int range: a digit string too long
// for an int is a very large size, not undefined behaviour.
int FieldNumber(const std::string& field) {
  long value = std::strtol(field.c_str(), nullptr, 10);
  return int(std::clamp<long>(value, INT_MIN, INT_MAX));
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

FontRequest ReadFontName(const char* name) {
  std::string original = name ? name : "fixed";
  std::string lower = original;
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  FontRequest request;
  std::vector<std::string> fields = SplitFields(original);
  if (fields.size() > size_t(kPixelSizeField)) {
    int size = FieldNumber(fields[kPixelSizeField]);
    if (size > 0) request.height = -size;
  }
  request.fixed = Contains(lower, "fixed") || Contains(lower, "courier") || Contains(lower, "mono");
  request.weight = Contains(lower, "bold") ? FW_BOLD : FW_NORMAL;
  request.italic = Contains(lower, "-i-") || Contains(lower, "italic") || Contains(lower, "oblique");
  return request;
}

void Measure(HFONT font, TEXTMETRICW* metrics, SIZE* m_size) {
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return;
  HGDIOBJ previous = SelectObject(dc, font);
  GetTextMetricsW(dc, metrics);
  GetTextExtentPoint32W(dc, L"M", 1, m_size);
  SelectObject(dc, previous);
  DeleteDC(dc);
}

XCharStruct Bounds(int width, const TEXTMETRICW& metrics) {
  XCharStruct bounds{};
  bounds.width = width;
  bounds.ascent = metrics.tmAscent;
  bounds.descent = metrics.tmDescent;
  return bounds;
}

XFontStruct* MakeRecord(bool fixed, const TEXTMETRICW& metrics, const SIZE& m_size) {
  auto* record = new XFontStruct{};
  record->fid = next_font_id++;
  record->min_char_or_byte2 = 32;
  record->max_char_or_byte2 = 255;
  record->min_bounds = Bounds(fixed ? m_size.cx : metrics.tmAveCharWidth, metrics);
  record->max_bounds = Bounds(fixed ? m_size.cx : metrics.tmMaxCharWidth, metrics);
  record->ascent = metrics.tmAscent;
  record->descent = metrics.tmDescent;
  return record;
}

// Character metrics of the fonts that XQueryFont has described, by id. An
// id is never reused, so an entry is right for as long as its font is
// loaded; the entry of a font that XCloseDisplay released goes when the id
// is next asked for.
std::map<Font, std::vector<XCharStruct>>& CharTables() {
  static std::map<Font, std::vector<XCharStruct>> tables;
  return tables;
}

const std::vector<XCharStruct>& CharTable(Font fid, const xdisplay::FontEntry& entry) {
  std::vector<XCharStruct>& metrics = CharTables()[fid];
  if (metrics.empty()) {
    const XFontStruct& record = *entry.record;
    metrics.resize(record.max_char_or_byte2 - record.min_char_or_byte2 + 1);
    CharMetrics(entry.font, record.min_char_or_byte2, int(metrics.size()), metrics.data());
  }
  return metrics;
}

bool HeldByFontTable(const XFontStruct* record) {
  for (const auto& [fid, entry] : xdisplay::FontTable())
    if (entry.record == record) return true;
  return false;
}

// Deletes the GDI font and the record the font table holds for the id.
void Unload(Font fid) {
  CharTables().erase(fid);
  auto& table = xdisplay::FontTable();
  auto found = table.find(fid);
  if (found == table.end()) return;
  if (found->second.font) {
    ReleaseSelectedFont(found->second.font);
    DeleteObject(found->second.font);
  }
  RetireFontRecord(found->second.record);
  table.erase(found);
}

}  // namespace
}  // namespace xgraphics

using namespace xgraphics;

extern "C" XFontStruct* XLoadQueryFont(Display*, const char* name) {
  xdisplay::DisplayLockGuard lock;
  FontRequest request = ReadFontName(name);
  const FaceChoice& face = request.fixed ? kFixedFace : kProportionalFace;
  HFONT font = CreateFontW(request.height, 0, 0, 0, request.weight, request.italic, 0, 0, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, face.pitch_and_family,
                           face.face);
  if (!font) return nullptr;
  TEXTMETRICW metrics{};
  SIZE m_size{};
  Measure(font, &metrics, &m_size);
  XFontStruct* record = MakeRecord(request.fixed, metrics, m_size);
  xdisplay::FontTable()[record->fid] = xdisplay::FontEntry{font, record};
  NoteFontRecordHandedOut(record);
  return record;
}

extern "C" Font XLoadFont(Display* display, const char* name) {
  XFontStruct* font = XLoadQueryFont(display, name);
  return font ? font->fid : 0;
}

// The copy carries the metrics of every character from min_char_or_byte2 to
// max_char_or_byte2, measured once per font.
extern "C" XFontStruct* XQueryFont(Display*, XID font_id) {
  xdisplay::DisplayLockGuard lock;
  auto& table = xdisplay::FontTable();
  auto found = table.find(Font(font_id));
  if (found == table.end() || !found->second.record) {
    CharTables().erase(Font(font_id));
    return nullptr;
  }
  const std::vector<XCharStruct>& metrics = CharTable(found->first, found->second);
  auto* copy = static_cast<XFontStruct*>(std::malloc(sizeof(XFontStruct)));
  auto* per_char = static_cast<XCharStruct*>(std::malloc(metrics.size() * sizeof(XCharStruct)));
  if (!copy || !per_char) {
    std::free(copy);
    std::free(per_char);
    throw std::bad_alloc();
  }
  *copy = *found->second.record;
  std::copy(metrics.begin(), metrics.end(), per_char);
  copy->per_char = per_char;
  NoteFontRecordHandedOut(copy);
  return copy;
}

// Records come from XQueryFont or XListFontsWithInfo, each with its own
// per_char block. A loaded font's own record stays with its font, which
// XFreeFont releases; freeing it here would leave the font table pointing
// at freed memory.
extern "C" int XFreeFontInfo(char** names, XFontStruct* info, int actual_count) {
  if (names) XFreeFontNames(names);
  if (!info) return 1;
  xdisplay::DisplayLockGuard lock;
  if (FreedFontRecord(info) || HeldByFontTable(info)) return 1;
  for (int i = 0; i < std::max(actual_count, 1); ++i) std::free(info[i].per_char);
  std::free(info);
  return 1;
}

// The library's fonts carry no properties; a record made by hand is
// searched for the atom.
extern "C" Bool XGetFontProperty(XFontStruct* font, Atom atom, uint32_t* value_return) {
  if (!font || !value_return) return False;
  xdisplay::DisplayLockGuard lock;
  if (FreedFontRecord(font) || !font->properties) return False;
  for (int i = 0; i < font->n_properties; ++i) {
    if (font->properties[i].name != atom) continue;
    *value_return = font->properties[i].card32;
    return True;
  }
  return False;
}

extern "C" int XFreeFont(Display*, XFontStruct* font) {
  if (!font) return 0;
  xdisplay::DisplayLockGuard lock;
  if (FreedFontRecord(font)) return 1;
  Unload(font->fid);
  return 1;
}

extern "C" int XUnloadFont(Display*, Font font) {
  xdisplay::DisplayLockGuard lock;
  Unload(font);
  return 1;
}
