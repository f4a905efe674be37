// The glyph cache: coverage bitmaps keyed by (face, size, style, glyph), so
// that drawing the same text again renders nothing. The cache is emptied
// whole once it holds more than its byte limit.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <unordered_map>

#include "platform/gdi/font.h"
#include "platform/gdi/font_freetype.h"
#include "platform/gdi/text_blend.h"

namespace gdi {
namespace {

constexpr size_t kGlyphCacheBytes = size_t(64) << 20;

struct GlyphKey {
  uint32_t face_id;
  int32_t pixel_size;
  uint8_t style;
  uint32_t glyph;
  bool operator==(const GlyphKey&) const = default;
};

struct GlyphKeyHash {
  size_t operator()(const GlyphKey& key) const {
    uint64_t packed =
        uint64_t(key.face_id) << 40 ^ uint64_t(uint32_t(key.pixel_size)) << 24 ^ uint64_t(key.style) << 56 ^ key.glyph;
    return size_t(packed * 0x9E3779B97F4A7C15ull >> 17);
  }
};

struct GlyphCache {
  std::unordered_map<GlyphKey, GlyphImage, GlyphKeyHash> glyphs;
  size_t bytes = 0;
  uint64_t rendered = 0;
  uint64_t generation = 1;  // grows at every clear, outdating every QuickGlyphs
};

GlyphCache& Cache() {
  static GlyphCache cache;
  return cache;
}

// Text contrast: coverage is stretched so that 224 (7/8) and above is full,
// as GDI's text contrast darkens thin strokes; a diagonal stroke of a small
// glyph, which never covers a whole pixel, still reaches the text colour.
constexpr uint8_t kFullFrom = 224;
constexpr uint8_t Contrast(uint8_t coverage) {
  return coverage >= kFullFrom ? 255 : uint8_t((coverage * 255 + kFullFrom / 2) / kFullFrom);
}
static_assert(Contrast(0) == 0 && Contrast(kFullFrom - 1) == 254 && Contrast(kFullFrom) == 255);

void CopyCoverage(const FT_Bitmap& bitmap, GlyphImage* image) {
  image->width = int32_t(bitmap.width);
  image->rows = int32_t(bitmap.rows);
  image->coverage.assign(size_t(bitmap.width) * bitmap.rows, 0);
  for (unsigned y = 0; y < bitmap.rows; ++y) {
    const unsigned char* row = bitmap.buffer + ptrdiff_t(y) * bitmap.pitch;
    uint8_t* out = image->coverage.data() + size_t(y) * bitmap.width;
    for (unsigned x = 0; x < bitmap.width; ++x) {
      if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
        out[x] = (row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0;
      else
        out[x] = Contrast(row[x]);
    }
  }
  image->weights = BlendWeights(image->coverage.data(), image->width, image->rows);
}

GlyphImage Render(FT_Face face, uint32_t glyph, uint8_t style) {
  GlyphImage image;
  bool mono = style & kGlyphMono;
  // Hinted as for monochrome output in every quality: that snaps stems to
  // whole pixels and advances to whole pixels, as GDI's hinting does; the
  // anti-aliased qualities then render coverage from that outline.
  FT_Int32 flags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO;
  if (FT_Load_Glyph(face, glyph, flags) != 0) return image;
  FT_GlyphSlot slot = face->glyph;
  if (style & kGlyphOblique) FT_GlyphSlot_Oblique(slot);
  if (style & kGlyphBold) FT_GlyphSlot_Embolden(slot);
  image.advance = int32_t((slot->advance.x + 32) >> 6);
  if (FT_Render_Glyph(slot, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) return image;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return image;
  image.left = slot->bitmap_left;
  image.top = slot->bitmap_top;
  CopyCoverage(bitmap, &image);
  return image;
}

}  // namespace

const GlyphImage& GlyphFor(ResolvedFace& face, char32_t code_point) {
  GlyphCache& cache = Cache();
  QuickGlyphs& quick = face.quick;
  bool quick_slot = code_point < QuickGlyphs::kSize;
  if (quick_slot && quick.generation == cache.generation && quick.glyphs[code_point]) return *quick.glyphs[code_point];
  FT_Face ft = face.open->face;
  uint32_t glyph = FT_Get_Char_Index(ft, FT_ULong(code_point));
  GlyphKey key{face.face_id, face.pixel_size, face.style, glyph};
  auto found = cache.glyphs.find(key);
  if (found == cache.glyphs.end()) {
    GlyphImage image = Render(ft, glyph, face.style);
    ++cache.rendered;
    cache.bytes += image.coverage.size() + image.weights.size() + sizeof(GlyphImage);
    found = cache.glyphs.emplace(key, std::move(image)).first;
  }
  if (quick_slot) {
    if (quick.generation != cache.generation) quick = QuickGlyphs{cache.generation};
    quick.glyphs[code_point] = &found->second;
  }
  return found->second;
}

uint64_t GlyphCacheGeneration() { return Cache().generation; }

bool QuickGlyphsCurrent(const ResolvedFace& face) { return face.quick.generation == Cache().generation; }

int64_t GlyphsFor(ResolvedFace& face, const WCHAR* text, int count, std::vector<const GlyphImage*>* glyphs) {
  int64_t width = 0;
  const bool quick = QuickGlyphsCurrent(face);
  for (int at = 0; at < count;) {
    const GlyphImage* glyph = NextGlyph(face, quick, text, count, at);
    glyphs->push_back(glyph);
    width += glyph->advance;
  }
  return width;
}

void TrimGlyphCache() {
  GlyphCache& cache = Cache();
  if (cache.bytes <= kGlyphCacheBytes) return;
  cache.glyphs.clear();
  cache.bytes = 0;
  ++cache.generation;
}

uint64_t GlyphRenderCount() { return Cache().rendered; }

char32_t NextCodePoint(const WCHAR* text, int count, int* at) {
  char32_t unit = char32_t(text[*at]) & 0xFFFF;
  ++*at;
  if (unit >= 0xD800 && unit <= 0xDBFF && *at < count) {
    char32_t low = char32_t(text[*at]) & 0xFFFF;
    if (low >= 0xDC00 && low <= 0xDFFF) {
      ++*at;
      return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    }
  }
  return unit;
}

}  // namespace gdi
