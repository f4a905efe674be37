// GetGlyphOutlineW in its metrics form and its 1-bit bitmap form: the black
// box of a character's glyph in the selected font, its origin relative to
// the pen position on the baseline (y counts up), its advance, and the box's
// pixels. The glyph is the one that TextOutW draws, so the box is exactly
// the ink it leaves; a glyph without ink reports a 1 x 1 box at the pen
// position and a bitmap of no bytes, as Windows does. Only the identity
// transform is supported; the outline and gray bitmap forms are not
// provided.
#include <algorithm>
#include <cstring>

#include "platform/gdi/device_context.h"
#include "platform/gdi/font.h"
#include "platform/kernel/kernel32.h"

namespace gdi {
namespace {

// Coverage from this value on sets a pixel of the 1-bit bitmap.
constexpr uint8_t kBitmapThreshold = 128;

// The smallest box around the glyph's covered pixels, in bitmap
// coordinates; empty for a glyph without ink.
struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool empty() const { return left >= right; }
};

Box CoveredBox(const GlyphImage& glyph) {
  Box box{glyph.width, glyph.rows, 0, 0};
  for (int y = 0; y < glyph.rows; ++y)
    for (int x = 0; x < glyph.width; ++x)
      if (glyph.coverage[size_t(y) * size_t(glyph.width) + size_t(x)]) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
      }
  return box.empty() ? Box{} : box;
}

bool IsIdentity(const MAT2& m) {
  return m.eM11.value == 1 && m.eM11.fract == 0 && m.eM12.value == 0 && m.eM12.fract == 0 && m.eM21.value == 0 &&
         m.eM21.fract == 0 && m.eM22.value == 1 && m.eM22.fract == 0;
}

void FillMetrics(const GlyphImage& glyph, const Box& ink, GLYPHMETRICS* metrics) {
  *metrics = GLYPHMETRICS{};
  metrics->gmCellIncX = short(glyph.advance);
  if (ink.empty()) {
    metrics->gmBlackBoxX = metrics->gmBlackBoxY = 1;
    return;
  }
  metrics->gmBlackBoxX = UINT(ink.right - ink.left);
  metrics->gmBlackBoxY = UINT(ink.bottom - ink.top);
  metrics->gmptGlyphOrigin = POINT{glyph.left + ink.left, glyph.top - ink.top};
}

// Rows top-down, each padded to a whole number of 32-bit words, the most
// significant bit of each byte leftmost.
DWORD BitmapSize(const Box& ink) {
  if (ink.empty()) return 0;
  return DWORD((ink.right - ink.left + 31) / 32 * 4) * DWORD(ink.bottom - ink.top);
}

void FillBitmap(const GlyphImage& glyph, const Box& ink, uint8_t* bits) {
  const size_t stride = size_t(ink.right - ink.left + 31) / 32 * 4;
  std::memset(bits, 0, BitmapSize(ink));
  for (int y = ink.top; y < ink.bottom; ++y)
    for (int x = ink.left; x < ink.right; ++x)
      if (glyph.coverage[size_t(y) * size_t(glyph.width) + size_t(x)] >= kBitmapThreshold) {
        int column = x - ink.left;
        bits[size_t(y - ink.top) * stride + size_t(column / 8)] |= uint8_t(0x80 >> (column % 8));
      }
}

}  // namespace
}  // namespace gdi

using namespace gdi;

// The metrics form answers 1, as Windows does; the bitmap form answers the
// bitmap's size in bytes, writing it when a buffer is given.
extern "C" DWORD GetGlyphOutlineW(HDC hdc, UINT character, UINT format, GLYPHMETRICS* metrics, DWORD buffer_size,
                                  void* buffer, const MAT2* matrix) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dc = FindDc(hdc);
  FontObject* font = dc ? Find<FontObject>(dc->font) : nullptr;
  ResolvedFace* face = font ? FaceOf(*font) : nullptr;
  bool known_format = format == GGO_METRICS || format == GGO_BITMAP;
  if (!face || !metrics || !matrix || !known_format || !IsIdentity(*matrix) || character > 0x10FFFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return GDI_ERROR;
  }
  TrimGlyphCache();
  const GlyphImage& glyph = GlyphFor(*face, char32_t(character));
  Box ink = CoveredBox(glyph);
  if (format == GGO_BITMAP && buffer && buffer_size > 0 && buffer_size < BitmapSize(ink)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return GDI_ERROR;
  }
  FillMetrics(glyph, ink, metrics);
  if (format == GGO_METRICS) return 1;
  if (buffer && buffer_size > 0) FillBitmap(glyph, ink, static_cast<uint8_t*>(buffer));
  return BitmapSize(ink);
}
