// GetGlyphOutlineW in its metrics form: the black box of a character's
// glyph in the selected font, its origin relative to the pen position on
// the baseline (y counts up) and its advance. The glyph is the one that
// TextOutW draws, so the box is exactly the ink it leaves. Only the identity
// transform is supported; the outline and bitmap forms are not provided.
#include <algorithm>

#include "platform/gdi/device_context.h"
#include "platform/gdi/font.h"
#include "platform/kernel/kernel32.h"

namespace gdi {
namespace {

// The smallest box around the glyph's covered pixels, in bitmap
// coordinates; empty for a glyph without ink.
struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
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
  return box.left < box.right ? box : Box{};
}

bool IsIdentity(const MAT2& m) {
  return m.eM11.value == 1 && m.eM11.fract == 0 && m.eM12.value == 0 && m.eM12.fract == 0 && m.eM21.value == 0 &&
         m.eM21.fract == 0 && m.eM22.value == 1 && m.eM22.fract == 0;
}

}  // namespace
}  // namespace gdi

using namespace gdi;

extern "C" DWORD GetGlyphOutlineW(HDC hdc, UINT character, UINT format, GLYPHMETRICS* metrics, DWORD, void*,
                                  const MAT2* matrix) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dc = FindDc(hdc);
  FontObject* font = dc ? Find<FontObject>(dc->font) : nullptr;
  ResolvedFace* face = font ? FaceOf(*font) : nullptr;
  if (!face || !metrics || !matrix || format != GGO_METRICS || !IsIdentity(*matrix) || character > 0x10FFFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return GDI_ERROR;
  }
  TrimGlyphCache();
  const GlyphImage& glyph = GlyphFor(*face, char32_t(character));
  Box ink = CoveredBox(glyph);
  *metrics = GLYPHMETRICS{};
  metrics->gmBlackBoxX = UINT(ink.right - ink.left);
  metrics->gmBlackBoxY = UINT(ink.bottom - ink.top);
  metrics->gmptGlyphOrigin = POINT{glyph.left + ink.left, glyph.top - ink.top};
  metrics->gmCellIncX = short(glyph.advance);
  return 0;
}
