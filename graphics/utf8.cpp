#include "graphics/utf8.h"

namespace xgraphics {

std::wstring Utf8ToWide(const char* text) {
  if (!text) return std::wstring();
  int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  if (length <= 0) return std::wstring();
  std::wstring wide(size_t(length), L'\0');
  int written = MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
  if (written <= 0) return std::wstring();
  wide.resize(size_t(written - 1));
  return wide;
}

}  // namespace xgraphics
