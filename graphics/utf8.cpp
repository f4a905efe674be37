/*
 * Wraps the Win32 conversion in two forms, one returning a new string and one refilling the
 * caller's, with the first delegating to the second.
 */
#include "graphics/utf8.h"

namespace xgraphics {

void Utf8ToWide(const char* text, std::wstring* wide) {
  wide->clear();
  if (!text) return;
  int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  if (length <= 0) return;
  wide->resize(size_t(length));
  int written = MultiByteToWideChar(CP_UTF8, 0, text, -1, wide->data(), length);
  // The -1 length makes both calls count the terminating NUL: "abc" gives 4, trimmed to 3.
  wide->resize(written > 0 ? size_t(written - 1) : 0);
}

std::wstring Utf8ToWide(const char* text) {
  std::wstring wide;
  Utf8ToWide(text, &wide);
  return wide;
}

}  // namespace xgraphics
