// The glyph cache: coverage bitmaps keyed by (face, size, style, glyph), so
// that drawing the same text again renders nothing. The cache is emptied
// whole once it holds more than its byte limit.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <unordered_map>

#include "platform/gdi/font.h"
#include "platform/gdi/font_freetype.h"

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
    uint64_t packed = uint64_t(key.face_id) << 40 ^ uint64_t(uint32_t(key.pixel_size)) << 24 ^
                      uint64_t(key.style) << 56 ^ key.glyph;
    return size_t(packed * 0x9E3779B97F4A7C15ull >> 17);
  }
};

struct GlyphCache {
  std::unordered_map<GlyphKey, GlyphImage, GlyphKeyHash> glyphs;
  size_t bytes = 0;
  uint64_t rendered = 0;
};

GlyphCache& Cache() {
  static GlyphCache cache;
  return cache;
}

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
        out[x] = row[x];
    }
  }
}

GlyphImage Render(FT_Face face, uint32_t glyph, uint8_t style) {
  GlyphImage image;
  bool mono = style & kGlyphMono;
  FT_Int32 flags = FT_LOAD_DEFAULT | (mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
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

const GlyphImage& GlyphFor(const ResolvedFace& face, char32_t code_point) {
  FT_Face ft = face.open->face;
  uint32_t glyph = FT_Get_Char_Index(ft, FT_ULong(code_point));
  GlyphKey key{face.face_id, face.pixel_size, face.style, glyph};
  GlyphCache& cache = Cache();
  auto found = cache.glyphs.find(key);
  if (found != cache.glyphs.end()) return found->second;
  GlyphImage image = Render(ft, glyph, face.style);
  ++cache.rendered;
  cache.bytes += image.coverage.size() + sizeof(GlyphImage);
  return cache.glyphs.emplace(key, std::move(image)).first->second;
}

void TrimGlyphCache() {
  GlyphCache& cache = Cache();
  if (cache.bytes <= kGlyphCacheBytes) return;
  cache.glyphs.clear();
  cache.bytes = 0;
}

uint64_t GlyphRenderCount() { return Cache().rendered; }

std::u32string CodePoints(const WCHAR* text, int count) {
  std::u32string points;
  points.reserve(size_t(count));
  for (int i = 0; i < count; ++i) {
    char32_t unit = char32_t(text[i]) & 0xFFFF;
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < count) {
      char32_t low = char32_t(text[i + 1]) & 0xFFFF;
      if (low >= 0xDC00 && low <= 0xDFFF) {
        points.push_back(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    points.push_back(unit);
  }
  return points;
}

}  // namespace gdi
