#include "demo/entry_style.h"

#include <cstdio>
#include <string_view>

#include "demo/themes.h"
#include "tavrin/colors.h"
#include "tavrin/fonts.h"

namespace {

constexpr std::string_view kConfiguredFont = "-misc-fixed-medium-r-normal--13-*";
constexpr std::string_view kFallbackFonts[] = {"fixed", "helvetica"};
constexpr std::string_view kStyleName = "default";

Rgb ThemeRgb(ThemeSlot slot, Rgb fallback) {
  if (!CurrentTheme) return fallback;
  const auto& c = CurrentTheme->colors[slot];
  return Rgb{c[0], c[1], c[2]};
}

uint32_t Allocate(const StyleSet& set, Rgb colour) {
  return AllocRgbPixel(set.display, set.screen, colour.red, colour.green, colour.blue);
}

XFontStruct* ChooseFont(Display* display) {
  XFontStruct* font = nullptr;
  if (!kConfiguredFont.empty()) font = LoadFontCached(display, kConfiguredFont);
  for (std::string_view name : kFallbackFonts) {
    if (font) break;
    font = LoadFontCached(display, name);
  }
  return font;
}

void ReportNoFont() {
  std::fputs("Failed to load any font (tried: ", stdout);
  if (!kConfiguredFont.empty()) std::printf("%.*s, ", int(kConfiguredFont.size()), kConfiguredFont.data());
  std::fputs("fixed, helvetica)\n", stdout);
}

}  // namespace

void RegisterDemoStyle(StyleSet& set) {
  PanelStyle style;
  style.surface = ThemeRgb(kThemeSurface, {225, 225, 225});
  style.edgeRgb = ThemeRgb(kThemeBorder, {120, 120, 120});
  style.borderRgb = ThemeRgb(kThemeText, {60, 60, 60});
  style.textRgb = ThemeRgb(kThemeText, {20, 20, 20});
  style.fillPixel = Allocate(set, style.surface);
  style.edgePixel = Allocate(set, style.edgeRgb);
  style.borderPixel = Allocate(set, style.borderRgb);
  style.textPixel = Allocate(set, style.textRgb);
  style.rounded = true;
  style.cornerRadius = 18;
  style.lineWidth = 1;
  style.panelFont = ChooseFont(set.display);
  if (!style.panelFont) {
    ReportNoFont();
    return;
  }
  style.name = kStyleName;
  set.styles.push_back(std::move(style));
  for (size_t i = 0; i < set.styles.size(); ++i) {
    if (set.styles[i].name == kStyleName) {
      set.selected = int32_t(i);
      break;
    }
  }
}
