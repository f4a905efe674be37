// Font records: what CreateFontW was asked for, and the face the text
// services resolved for it. Faces come from fontconfig and are rasterised by
// FreeType; a FreeType face is opened once per (file, pixel size) and kept
// for the process, and glyphs are cached per (face, size, style, glyph).
// Every function here is called with GdiMutex held.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/objects.h"

namespace gdi {

struct ResolvedFace;
struct GlyphImage;

struct FontObject : GdiObjectBody {
  static constexpr GdiKind kKind = GdiKind::Font;
  int height = 0;  // negative: em height in pixels; positive: cell height
  int width = 0;
  int weight = 400;
  bool italic = false;
  DWORD quality = 0;
  DWORD pitch_and_family = 0;
  std::u16string face_name;
  std::shared_ptr<ResolvedFace> face;
};

// What fontconfig chose for a request.
struct FaceFile {
  std::string path;
  int index = 0;
  bool embolden = false;  // the request is bold and the file is not
  bool oblique = false;   // the request is italic and the file is upright
};

// Fixed-pitch requests (by pitch, family or a known fixed face name) fall back
// to the monospace faces, every other request to the sans-serif ones.
bool IsFixedPitchRequest(const FontObject& request);
// False only when fontconfig finds no font file at all.
bool MatchFaceFile(const FontObject& request, FaceFile* file);

// The GDI text metrics of a face at one pixel size, whole pixels.
struct FaceMetrics {
  int ascent = 0;
  int descent = 0;
  int height = 0;
  int internal_leading = 0;
  int external_leading = 0;
  int ave_char_width = 0;
  int max_char_width = 0;
  WCHAR first_char = 0x20;
  WCHAR last_char = 0xFFFC;
  // Family bits and TMPF_ flags, TMPF_FIXED_PITCH still to be added.
  BYTE family_and_kind = 0;
  std::u16string family_name;  // the face's own name, as GetTextFaceW gives it
};

enum GlyphStyle : uint8_t {
  kGlyphBold = 1,     // emboldened by FreeType
  kGlyphOblique = 2,  // sheared by FreeType
  kGlyphMono = 4,     // rendered without anti-aliasing
};

struct OpenFace;

// The glyphs of the first code points, looked up without hashing; valid
// while `generation` is the glyph cache's.
struct QuickGlyphs {
  static constexpr char32_t kSize = 128;
  uint64_t generation = 0;
  const GlyphImage* glyphs[kSize] = {};
};

struct ResolvedFace {
  OpenFace* open = nullptr;  // owned by the face table, lives for the process
  uint32_t face_id = 0;      // unique per (file, index, pixel size)
  int pixel_size = 0;
  uint8_t style = 0;
  bool fixed_pitch = false;
  int weight = 400;
  bool italic = false;
  FaceMetrics metrics;
  QuickGlyphs quick;
};

// Coverage of one glyph, rows top-down and `width` bytes each, 0..255; left
// and top place the bitmap relative to the pen position on the baseline
// (top counts up). `weights` hold the same coverage as the blend's vector
// form reads it (BlendWeights).
struct GlyphImage {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t rows = 0;
  int32_t advance = 0;
  std::vector<uint8_t> coverage;
  std::vector<uint8_t> weights;
};

// The face for a font, resolved on first use; null when no font file can be
// opened.
ResolvedFace* FaceOf(FontObject& font);
std::shared_ptr<ResolvedFace> ResolveFace(const FontObject& request);

// The code point at text[*at] of a UTF-16 text of `count` units, moving *at
// past it: a surrogate pair is one code point, an unpaired surrogate stands
// for itself (and draws the missing-glyph box).
char32_t NextCodePoint(const WCHAR* text, int count, int* at);
// The glyph the face draws for a code point: its missing-glyph box when the
// face lacks the character. Valid until the next TrimGlyphCache.
const GlyphImage& GlyphFor(ResolvedFace& face, char32_t code_point);
// Grows at every clear of the glyph cache: what points into its glyphs is
// valid while the generation stays.
uint64_t GlyphCacheGeneration();
// Whether the face's quick table may be read. Looking a glyph up never
// clears the cache, so one check holds for a whole text.
bool QuickGlyphsCurrent(const ResolvedFace& face);
// The glyph of the code point at text[at] of a UTF-16 text of `count`
// units, moving `at` past it as NextCodePoint does; `quick` is what
// QuickGlyphsCurrent said. Valid until the next TrimGlyphCache.
inline const GlyphImage* NextGlyph(ResolvedFace& face, bool quick, const WCHAR* text, int count, int& at) {
  const char32_t unit = char32_t(text[at]) & 0xFFFF;
  if (quick && unit < QuickGlyphs::kSize && face.quick.glyphs[unit]) {
    ++at;
    return face.quick.glyphs[unit];
  }
  // A copy, so that the caller's position can stay in a register.
  int next = at;
  const GlyphImage* glyph = &GlyphFor(face, NextCodePoint(text, count, &next));
  at = next;
  return glyph;
}
// The glyphs of a UTF-16 text of `count` units, one per code point as
// NextCodePoint reads them, appended to `glyphs`; returns the sum of their
// advances. Valid until the next TrimGlyphCache.
int64_t GlyphsFor(ResolvedFace& face, const WCHAR* text, int count, std::vector<const GlyphImage*>* glyphs);
// Empties the glyph cache when it has grown past its size limit; called at
// the start of a text call, never while glyphs are in use.
void TrimGlyphCache();
// Glyphs rendered since the process started; a repaint renders none.
uint64_t GlyphRenderCount();

}  // namespace gdi
