// GetTextMetricsW and GetTextExtentPoint32W from the selected font's face.
#include <algorithm>

#include "platform/gdi/device_context.h"
#include "platform/gdi/font.h"
#include "platform/kernel/kernel32.h"

namespace gdi {
namespace {

// Null when the DC, its font or the font's face cannot be found; the callers report all three as
// ERROR_INVALID_PARAMETER. They hold GdiMutex around the call and for as long as they use the
// face.
ResolvedFace* SelectedFace(HDC hdc) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc) return nullptr;
  FontObject* font = Find<FontObject>(dc->font);
  return font ? FaceOf(*font) : nullptr;
}

// TMPF_FIXED_PITCH set means variable pitch.
BYTE PitchAndFamily(const ResolvedFace& face) {
  return BYTE(face.metrics.family_and_kind | (face.fixed_pitch ? 0 : TMPF_FIXED_PITCH));
}

}  // namespace
}  // namespace gdi

using namespace gdi;

extern "C" BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* metrics) {
  std::lock_guard lock(GdiMutex());
  ResolvedFace* face = SelectedFace(hdc);
  if (!face || !metrics) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const FaceMetrics& m = face->metrics;
  *metrics = TEXTMETRICW{};
  metrics->tmHeight = m.height;
  metrics->tmAscent = m.ascent;
  metrics->tmDescent = m.descent;
  metrics->tmInternalLeading = m.internal_leading;
  metrics->tmExternalLeading = m.external_leading;
  metrics->tmAveCharWidth = m.ave_char_width;
  metrics->tmMaxCharWidth = m.max_char_width;
  // Weight and slant come from the resolved face, not from what the font object asked for.
  metrics->tmWeight = face->weight;
  metrics->tmDigitizedAspectX = 96;
  metrics->tmDigitizedAspectY = 96;
  metrics->tmFirstChar = m.first_char;
  metrics->tmLastChar = m.last_char;
  metrics->tmDefaultChar = 0x1F;
  metrics->tmBreakChar = 0x20;
  metrics->tmItalic = face->italic ? 0xFF : 0;
  metrics->tmPitchAndFamily = PitchAndFamily(*face);
  metrics->tmCharSet = ANSI_CHARSET;
  return TRUE;
}

extern "C" BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE size) {
  std::lock_guard lock(GdiMutex());
  ResolvedFace* face = SelectedFace(hdc);
  // A null text is accepted with a count of 0, which measures 0 wide and still one full line high.
  if (!face || !size || count < 0 || (count > 0 && !text)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Done before the first glyph lookup and not inside the loop, the same order TextOutW keeps.
  TrimGlyphCache();
  int64_t width = 0;
  // NextCodePoint moves at forward, by two units for a surrogate pair, so a pair adds one advance.
  // The width is the plain sum of advances.
  for (int at = 0; at < count;) width += GlyphFor(*face, NextCodePoint(text, count, &at)).advance;
  // Summed in 64 bits and capped, so a huge text gives INT32_MAX instead of wrapping negative.
  size->cx = LONG(std::min<int64_t>(width, INT32_MAX));
  size->cy = face->metrics.height;
  return TRUE;
}

// The number of characters copied, the terminating null included; with no
// buffer, the length the name needs.
extern "C" int GetTextFaceW(HDC hdc, int count, LPWSTR name) {
  std::lock_guard lock(GdiMutex());
  ResolvedFace* face = SelectedFace(hdc);
  // A buffer needs room for at least the terminator: with a count of 0 the final write would land
  // at name[-1].
  if (!face || (name && count <= 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::u16string& family = face->metrics.family_name;
  const int needed = int(family.size()) + 1;
  if (!name) return needed;
  // For a family name of 5 units needed is 6; a count of 4 copies 3 units and the null, and
  // returns 4. The loop stops one short of copied to leave that last place free.
  const int copied = std::min(needed, count);
  for (int i = 0; i + 1 < copied; ++i) name[i] = WCHAR(family[size_t(i)]);
  name[copied - 1] = 0;
  return copied;
}
