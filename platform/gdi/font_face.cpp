// FreeType faces and the GDI metrics derived from their own tables. A face
// is opened once per (file, index, pixel size) and kept for the process.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>

#include "platform/gdi/font.h"
#include "platform/gdi/font_freetype.h"
#include "platform/gdi/gdi32.h"

namespace gdi {
namespace {

// The pixel size of a zero height, and the largest size a request gets.
constexpr int kDefaultPixelSize = 13;
constexpr int kMaxPixelSize = 4096;

// The face's design metrics in font units, as GDI reads them.
struct DesignMetrics {
  int64_t units_per_em = 2048;
  int64_t win_ascent = 0;
  int64_t win_descent = 0;
  int64_t line_gap = 0;
  int64_t hhea_ascender = 0;
  int64_t hhea_descender = 0;
  int64_t average_width = 0;
  int64_t max_advance = 0;
  int64_t widest_glyph = 0;  // the face's bounding box: its widest ink
  WCHAR first_char = 0x20;
  WCHAR last_char = 0xFFFC;
  BYTE family_and_kind = FF_DONTCARE;
  std::u16string family_name;
};

// The family GDI reports, from the face's PANOSE classification: Latin text
// faces are modern when monospaced, Swiss when sans-serif, Roman otherwise.
BYTE FamilyOf(const TT_OS2& os2) {
  constexpr int kLatinText = 2, kLatinHandWritten = 3, kLatinDecorative = 4;
  constexpr int kMonospaced = 9, kFirstSansSerif = 11, kLastSansSerif = 13;
  switch (os2.panose[0]) {
    case kLatinText:
      if (os2.panose[3] == kMonospaced) return FF_MODERN;
      return os2.panose[1] >= kFirstSansSerif && os2.panose[1] <= kLastSansSerif ? FF_SWISS : FF_ROMAN;
    case kLatinHandWritten:
      return FF_SCRIPT;
    case kLatinDecorative:
      return FF_DECORATIVE;
    default:
      return FF_DONTCARE;
  }
}

// Outline faces are vectors; those in an SFNT wrapper count as TrueType, as
// Windows counts OpenType faces.
BYTE KindOf(FT_Face face) {
  BYTE kind = 0;
  if (FT_IS_SCALABLE(face)) kind |= TMPF_VECTOR;
  if (FT_IS_SFNT(face)) kind |= TMPF_TRUETYPE;
  return kind;
}

std::u16string FamilyName(FT_Face face) {
  std::u16string name;
  if (face->family_name)
    for (const char* c = face->family_name; *c; ++c) name += char16_t(static_cast<unsigned char>(*c));
  return name;
}

DesignMetrics ReadDesignMetrics(FT_Face face) {
  DesignMetrics design;
  design.units_per_em = std::max<int64_t>(1, face->units_per_EM);
  design.hhea_ascender = face->ascender;
  design.hhea_descender = face->descender;
  design.win_ascent = face->ascender;
  design.win_descent = -int64_t(face->descender);
  design.max_advance = face->max_advance_width;
  design.widest_glyph = int64_t(face->bbox.xMax) - face->bbox.xMin;
  if (auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA))) {
    design.line_gap = hhea->Line_Gap;
    design.hhea_ascender = hhea->Ascender;
    design.hhea_descender = hhea->Descender;
    design.max_advance = hhea->advance_Width_Max;
  }
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 && os2->version != 0xFFFF) {
    design.win_ascent = os2->usWinAscent;
    design.win_descent = os2->usWinDescent;
    design.average_width = os2->xAvgCharWidth;
    design.first_char = os2->usFirstCharIndex;
    design.last_char = os2->usLastCharIndex;
    design.family_and_kind = FamilyOf(*os2);
  }
  design.family_and_kind |= KindOf(face);
  design.family_name = FamilyName(face);
  if (design.win_ascent + design.win_descent <= 0) design.win_ascent = design.units_per_em;
  if (design.average_width <= 0) design.average_width = design.max_advance / 2;
  if (design.widest_glyph <= 0) design.widest_glyph = design.max_advance;
  return design;
}

// value * ppem / units rounded to the nearest whole pixel, halves away from 0.
int ScaleRound(int64_t value, int64_t ppem, int64_t units) {
  double scaled = double(value) * double(ppem) / double(units);
  return int(std::lround(scaled));
}

int PixelSizeFor(int height, const DesignMetrics& design) {
  int64_t request = height;
  int64_t ppem = kDefaultPixelSize;
  if (request < 0) ppem = -request;
  if (request > 0) {
    int64_t cell = design.win_ascent + design.win_descent;
    ppem = int64_t(std::llround(double(request) * double(design.units_per_em) / double(cell)));
  }
  return int(std::clamp<int64_t>(ppem, 1, kMaxPixelSize));
}

FaceMetrics ComputeMetrics(const DesignMetrics& design, int ppem) {
  const int64_t units = design.units_per_em;
  FaceMetrics metrics;
  metrics.ascent = ScaleRound(design.win_ascent, ppem, units);
  metrics.descent = ScaleRound(design.win_descent, ppem, units);
  metrics.height = metrics.ascent + metrics.descent;
  metrics.internal_leading = metrics.height - ppem;
  int64_t hhea_height = design.hhea_ascender - design.hhea_descender;
  int64_t gap = design.line_gap - ((design.win_ascent + design.win_descent) - hhea_height);
  metrics.external_leading = std::max(0, ScaleRound(gap, ppem, units));
  metrics.ave_char_width = ScaleRound(design.average_width, ppem, units);
  // GDI's widest character is the widest ink of the face, wider than any
  // advance where glyphs reach out of their cells.
  metrics.max_char_width = ScaleRound(design.widest_glyph, ppem, units);
  metrics.first_char = design.first_char;
  metrics.last_char = design.last_char;
  metrics.family_and_kind = design.family_and_kind;
  metrics.family_name = design.family_name;
  return metrics;
}

using FileKey = std::pair<std::string, int>;

struct FaceTables {
  std::map<FileKey, DesignMetrics> designs;
  std::map<std::tuple<std::string, int, int>, std::unique_ptr<OpenFace>> faces;
  uint32_t next_id = 1;
};

FaceTables& Tables() {
  static FaceTables tables;
  return tables;
}

bool DesignOf(const FaceFile& file, DesignMetrics* design) {
  FileKey key{file.path, file.index};
  auto& designs = Tables().designs;
  if (auto found = designs.find(key); found != designs.end()) {
    *design = found->second;
    return true;
  }
  FT_Library library = FreeTypeLibrary();
  FT_Face face = nullptr;
  if (!library || FT_New_Face(library, file.path.c_str(), file.index, &face) != 0) return false;
  *design = ReadDesignMetrics(face);
  FT_Done_Face(face);
  designs.emplace(std::move(key), *design);
  return true;
}

OpenFace* OpenSized(const FaceFile& file, int ppem) {
  auto key = std::make_tuple(file.path, file.index, ppem);
  auto& faces = Tables().faces;
  if (auto found = faces.find(key); found != faces.end()) return found->second.get();
  FT_Library library = FreeTypeLibrary();
  FT_Face face = nullptr;
  if (!library || FT_New_Face(library, file.path.c_str(), file.index, &face) != 0) return nullptr;
  if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(ppem)) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  auto open = std::make_unique<OpenFace>();
  open->face = face;
  open->id = Tables().next_id++;
  OpenFace* result = open.get();
  faces.emplace(std::move(key), std::move(open));
  return result;
}

uint8_t StyleFor(const FontObject& request, const FaceFile& file) {
  uint8_t style = 0;
  if (file.embolden) style |= kGlyphBold;
  if (file.oblique) style |= kGlyphOblique;
  if (request.quality == NONANTIALIASED_QUALITY) style |= kGlyphMono;
  return style;
}

}  // namespace

FT_Library FreeTypeLibrary() {
  static FT_Library library = [] {
    FT_Library made = nullptr;
    return FT_Init_FreeType(&made) == 0 ? made : nullptr;
  }();
  return library;
}

std::shared_ptr<ResolvedFace> ResolveFace(const FontObject& request) {
  FaceFile file;
  DesignMetrics design;
  if (!MatchFaceFile(request, &file) || !DesignOf(file, &design)) return nullptr;
  int ppem = PixelSizeFor(request.height, design);
  OpenFace* open = OpenSized(file, ppem);
  if (!open) return nullptr;
  auto face = std::make_shared<ResolvedFace>();
  face->open = open;
  face->face_id = open->id;
  face->pixel_size = ppem;
  face->style = StyleFor(request, file);
  face->fixed_pitch = IsFixedPitchRequest(request);
  face->weight = request.weight <= 0 ? FW_NORMAL : request.weight;
  face->italic = request.italic;
  face->metrics = ComputeMetrics(design, ppem);
  return face;
}

ResolvedFace* FaceOf(FontObject& font) {
  if (!font.face) font.face = ResolveFace(font);
  return font.face.get();
}

}  // namespace gdi
