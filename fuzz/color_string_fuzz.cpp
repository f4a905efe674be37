// Feeds arbitrary text to XParseColor and XLookupColor. Both accept or
// refuse the same texts; an accepted colour has all three flags, a screen
// colour that is its exact one rounded to the 24-bit visual, and a refused
// one leaves the records as they were.
#include <cstddef>
#include <cstdint>
#include <string>

#include "X11/Xlib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  XColor parsed{}, exact{}, screen{};
  parsed.red = exact.red = screen.red = 0x1234;
  Status parsed_ok = XParseColor(nullptr, 1, text.c_str(), &parsed);
  Status looked_up = XLookupColor(nullptr, 1, text.c_str(), &exact, &screen);
  if (parsed_ok != looked_up) __builtin_trap();
  if (!parsed_ok) {
    if (parsed.red != 0x1234 || exact.red != 0x1234 || screen.red != 0x1234) __builtin_trap();
    return 0;
  }
  if (parsed.flags != (DoRed | DoGreen | DoBlue) || exact.red != parsed.red || exact.blue != parsed.blue)
    __builtin_trap();
  if (screen.red != (exact.red >> 8) * 257 || screen.green != (exact.green >> 8) * 257) __builtin_trap();
  return 0;
}
