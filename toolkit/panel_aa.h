// How the anti-aliased panel attempt derives its shape from a panel style,
// open to tests.
#pragma once

#include "tavrin/panel_aa.h"
#include "tavrin/panels.h"

struct PanelGradient {
  Rgb fillTop;     // the surface lightened toward white
  Rgb fillBottom;  // the surface darkened toward black
};
PanelGradient PanelGradientOf(const Rgb& surface, const ToolkitStyle& toolkit);

// The corner radius of a w x h panel: from the style font's height within
// [radiusBase, 40], scaled by the large or small factor, at most half the
// smaller side.
int PanelCornerRadius(const PanelStyle& style, int64_t w, int64_t h, const ToolkitStyle& toolkit);

// False when TAVRIN_ROUNDED is exactly "0" or "off".
bool RoundedPanelsAllowedBy(const char* tavrinRounded);
