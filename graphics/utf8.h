// Text on its way to Win32: UTF-8 in, UTF-16 out.
#pragma once

#include <string>

#include "platform/win32.h"

namespace xgraphics {

// Converts a NUL-terminated UTF-8 string as MultiByteToWideChar(CP_UTF8, 0)
// does, without the terminating NUL; each invalid sequence becomes one
// U+FFFD. A null input, or one that the conversion rejects, gives "".
std::wstring Utf8ToWide(const char* text);
// The same into `wide`, reusing its storage.
void Utf8ToWide(const char* text, std::wstring* wide);

}  // namespace xgraphics
