// XParseColor and XLookupColor: colour names from the database, and the
// numeric forms #rgb (one to four hex digits per channel, taken as the top
// bits of the intensity), rgb:r/g/b (one to four hex digits, scaled to the
// full range) and rgbi:r/g/b (fractions from 0 to 1). Any other text,
// including the other device-independent colour spaces, is not a colour.
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "X11/Xlib.h"
#include "graphics/color_names.h"

namespace xgraphics {
namespace {

struct Intensities {
  unsigned short red = 0, green = 0, blue = 0;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool HexValue(std::string_view digits, uint32_t* value) {
  if (digits.empty() || digits.size() > 4) return false;
  uint32_t v = 0;
  for (char c : digits) {
    int d = HexDigit(c);
    if (d < 0) return false;
    v = v << 4 | uint32_t(d);
  }
  *value = v;
  return true;
}

// "#3a7" is "#3000a0007000": the digits are the most significant bits.
bool ParseHash(std::string_view digits, Intensities* out) {
  if (digits.empty() || digits.size() % 3 != 0 || digits.size() > 12) return false;
  size_t width = digits.size() / 3;
  uint32_t channel[3];
  for (size_t i = 0; i < 3; ++i)
    if (!HexValue(digits.substr(i * width, width), &channel[i])) return false;
  int shift = int(16 - 4 * width);
  *out = {static_cast<unsigned short>(channel[0] << shift), static_cast<unsigned short>(channel[1] << shift),
          static_cast<unsigned short>(channel[2] << shift)};
  return true;
}

// Splits "a/b/c" into its three parts; false unless there are exactly three.
bool SplitThree(std::string_view text, std::string_view parts[3]) {
  for (int i = 0; i < 2; ++i) {
    size_t slash = text.find('/');
    if (slash == std::string_view::npos) return false;
    parts[i] = text.substr(0, slash);
    text.remove_prefix(slash + 1);
  }
  if (text.find('/') != std::string_view::npos) return false;
  parts[2] = text;
  return true;
}

// "rgb:f/80/123": each channel is a fraction of the largest value its
// digits can hold, so "f" and "ffff" are both full intensity.
bool ParseRgb(std::string_view body, Intensities* out) {
  std::string_view parts[3];
  if (!SplitThree(body, parts)) return false;
  unsigned short channel[3];
  for (int i = 0; i < 3; ++i) {
    uint32_t value;
    if (!HexValue(parts[i], &value)) return false;
    uint32_t largest = (1u << (4 * parts[i].size())) - 1;
    channel[i] = static_cast<unsigned short>(value * 65535u / largest);
  }
  *out = {channel[0], channel[1], channel[2]};
  return true;
}

// "rgbi:1.0/0.5/0": intensities from 0 to 1 with an optional sign, a
// decimal point and an exponent, rounded to the nearest step.
bool ParseRgbIntensity(std::string_view body, Intensities* out) {
  std::string_view parts[3];
  if (!SplitThree(body, parts)) return false;
  unsigned short channel[3];
  for (int i = 0; i < 3; ++i) {
    std::string_view number = parts[i];
    if (number.size() > 1 && number[0] == '+' && number[1] != '-') number.remove_prefix(1);
    double value = -1;
    const char* end = number.data() + number.size();
    auto [stop, error] = std::from_chars(number.data(), end, value);
    if (error != std::errc() || stop != end || !(value >= 0.0 && value <= 1.0)) return false;
    channel[i] = static_cast<unsigned short>(std::lround(value * 65535.0));
  }
  *out = {channel[0], channel[1], channel[2]};
  return true;
}

bool HasPrefix(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

bool ParseColorString(const char* string, Intensities* out) {
  if (!string) return false;
  std::string_view text(string);
  if (!text.empty() && text[0] == '#') return ParseHash(text.substr(1), out);
  if (HasPrefix(text, "rgb:")) return ParseRgb(text.substr(4), out);
  if (HasPrefix(text, "rgbi:")) return ParseRgbIntensity(text.substr(5), out);
  uint32_t rgb;
  if (!LookupColorName(text, &rgb)) return false;
  *out = {static_cast<unsigned short>((rgb >> 16 & 0xFF) * 257), static_cast<unsigned short>((rgb >> 8 & 0xFF) * 257),
          static_cast<unsigned short>((rgb & 0xFF) * 257)};
  return true;
}

void WriteColor(XColor* color, const Intensities& value) {
  color->red = value.red;
  color->green = value.green;
  color->blue = value.blue;
  color->flags = DoRed | DoGreen | DoBlue;
}

// The closest colour the 24-bit visual shows: each channel's top byte.
Intensities OnScreen(const Intensities& exact) {
  auto shown = [](unsigned short c) { return static_cast<unsigned short>((c >> 8) * 257); };
  return {shown(exact.red), shown(exact.green), shown(exact.blue)};
}

}  // namespace
}  // namespace xgraphics

using namespace xgraphics;

extern "C" Status XParseColor(Display*, Colormap, const char* color_string, XColor* exact_def) {
  Intensities value;
  if (!exact_def || !ParseColorString(color_string, &value)) return 0;
  WriteColor(exact_def, value);
  return 1;
}

extern "C" Status XLookupColor(Display*, Colormap, const char* name, XColor* exact_def, XColor* screen_def) {
  Intensities value;
  if (!ParseColorString(name, &value)) return 0;
  if (exact_def) WriteColor(exact_def, value);
  if (screen_def) WriteColor(screen_def, OnScreen(value));
  return 1;
}
