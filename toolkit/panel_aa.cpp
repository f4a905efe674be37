// The anti-aliased panel attempt in front of DrawPanel and FillPanel: the
// toolkit's switch, TAVRIN_ROUNDED read on every call, the style's own
// switch, then the gradient and radius of the panel's rounded shape.
#include "toolkit/panel_aa.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t kRadiusCap = 40;
constexpr int kLargeAbove = 89;
constexpr int kWideAbove = 299;

int32_t Channel(double v) { return static_cast<int32_t>(std::lround(v)); }

}  // namespace

PanelGradient PanelGradientOf(const Rgb& surface, const ToolkitStyle& toolkit) {
  auto lighten = [&](int32_t c) { return Channel((255 - c) * toolkit.fillLighten + c); };
  auto darken = [&](int32_t c) { return Channel(-c * toolkit.fillDarken + c); };
  return PanelGradient{Rgb{lighten(surface.red), lighten(surface.green), lighten(surface.blue)},
                       Rgb{darken(surface.red), darken(surface.green), darken(surface.blue)}};
}

int PanelCornerRadius(const PanelStyle& style, int64_t w, int64_t h, const ToolkitStyle& toolkit) {
  const int64_t fontHeight =
      style.panelFont != nullptr ? int64_t(style.panelFont->ascent) + style.panelFont->descent : 0;
  const int64_t base = std::min<int64_t>(std::max<int64_t>(toolkit.radiusBase, fontHeight), kRadiusCap);
  const double factor = (h > kLargeAbove || w > kWideAbove) ? toolkit.radiusFactorLarge : toolkit.radiusFactorSmall;
  int64_t r = std::llround(double(base) * factor);
  r = std::min<int64_t>(r, std::min(w, h) / 2);
  return int(std::max<int64_t>(r, 0));
}

bool RoundedPanelsAllowedBy(const char* tavrinRounded) {
  if (tavrinRounded == nullptr) return true;
  return std::strcmp(tavrinRounded, "0") != 0 && std::strcmp(tavrinRounded, "off") != 0;
}

bool AttemptAntiAliasedPanel(Display* display, Drawable drawable, GC gc, const PanelStyle& style, int x1, int y1,
                             int x2, int y2, double opacity, const ToolkitStyle& toolkit) {
  if (!toolkit.roundedPanels) return false;
  if (!RoundedPanelsAllowedBy(std::getenv("TAVRIN_ROUNDED"))) return false;
  if (!style.rounded) return false;
  const PanelGradient gradient = PanelGradientOf(style.surface, toolkit);
  const int r = PanelCornerRadius(style, int64_t(x2) - x1, int64_t(y2) - y1, toolkit);
  return DrawRoundedShape(display, drawable, gc, x1, y1, x2, y2, r, &gradient.fillTop, &gradient.fillBottom,
                          &style.borderRgb, opacity, nullptr);
}
