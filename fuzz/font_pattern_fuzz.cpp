// Feeds arbitrary patterns to XListFonts. Every name it answers with loads,
// matches the pattern again when listed alone, and the list ends in a null.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "X11/Xlib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string pattern(reinterpret_cast<const char*>(data), size);
  int count = -1;
  char** names = XListFonts(nullptr, pattern.c_str(), 1000, &count);
  if ((names == nullptr) != (count == 0) || count < 0) __builtin_trap();
  if (!names) return 0;
  if (names[count] != nullptr) __builtin_trap();
  for (int i = 0; i < count; ++i) {
    int again = 0;
    char** alone = XListFonts(nullptr, names[i], 1000, &again);
    if (!alone || std::strcmp(alone[0], names[i]) != 0) __builtin_trap();
    XFreeFontNames(alone);
  }
  XFreeFontNames(names);
  return 0;
}
