// The Xlib colour calls on a true-colour display: a pixel is the colour's
// 24-bit RGB value, so there are no colour cells to allocate or free.
#include <cstdint>
#include <map>
#include <string>

#include "X11/Xlib.h"

namespace xgraphics {
namespace {

const std::map<std::string, uint32_t>& ColorNames() {
  static const std::map<std::string, uint32_t> names{
      {"black", 0x000000},  {"white", 0xFFFFFF},  {"red", 0xFF0000},     {"green", 0x00FF00},
      {"blue", 0x0000FF},   {"yellow", 0xFFFF00}, {"cyan", 0x00FFFF},    {"magenta", 0xFF00FF},
      {"gray", 0x808080},   {"grey", 0x808080},   {"orange", 0xFFA500},  {"purple", 0x800080},
  };
  return names;
}

// Spreads each 8-bit component of 0x00RRGGBB over the full 16-bit range.
void SetWideComponents(XColor& color, uint32_t rgb) {
  color.red = static_cast<unsigned short>(((rgb >> 16) & 0xFF) * 257);
  color.green = static_cast<unsigned short>(((rgb >> 8) & 0xFF) * 257);
  color.blue = static_cast<unsigned short>((rgb & 0xFF) * 257);
}

void WriteNamedColor(XColor* color, uint32_t rgb) {
  if (!color) return;
  color->pixel = rgb;
  SetWideComponents(*color, rgb);
}

}  // namespace
}  // namespace xgraphics

using namespace xgraphics;

extern "C" Status XAllocColor(Display*, Colormap, XColor* color) {
  if (!color) return 0;
  color->pixel = uint32_t(color->red >> 8) << 16 | uint32_t(color->green >> 8) << 8 | uint32_t(color->blue >> 8);
  return 1;
}

extern "C" Status XQueryColor(Display*, Colormap, XColor* color) {
  if (!color) return 0;
  SetWideComponents(*color, color->pixel);
  return 1;
}

// An unknown name zeroes pixel and components, which is what writing the
// value 0 through the same path does.
extern "C" Status XAllocNamedColor(Display*, Colormap, const char* name, XColor* screen_def, XColor* exact_def) {
  const auto& names = ColorNames();
  auto found = names.find(name ? name : "");
  uint32_t rgb = found != names.end() ? found->second : 0;
  WriteNamedColor(screen_def, rgb);
  WriteNamedColor(exact_def, rgb);
  return found != names.end() ? 1 : 0;
}
