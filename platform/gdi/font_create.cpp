// CreateFontW: a logical font whose face is resolved at once, so that a font
// that cannot be opened at all fails here rather than at drawing time.
#include "platform/gdi/font.h"
#include "platform/gdi/gdi32.h"
#include "platform/kernel/kernel32.h"

using namespace gdi;

extern "C" HFONT CreateFontW(int height, int width, int, int, int weight, DWORD italic, DWORD, DWORD, DWORD, DWORD,
                             DWORD, DWORD quality, DWORD pitchAndFamily, LPCWSTR faceName) {
  std::lock_guard lock(GdiMutex());
  auto font = std::make_unique<FontObject>();
  font->height = height;
  font->width = width;
  font->weight = weight;
  font->italic = italic != 0;
  font->quality = quality;
  font->pitch_and_family = pitchAndFamily;
  // Face names are at most LF_FACESIZE - 1 units, as in a LOGFONTW.
  for (int i = 0; faceName && i < LF_FACESIZE - 1 && faceName[i]; ++i)
    font->face_name.push_back(char16_t(faceName[i] & 0xFFFF));
  font->face = ResolveFace(*font);
  if (!font->face) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return static_cast<HFONT>(AddObject(GdiKind::Font, std::move(font)));
}
