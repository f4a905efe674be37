// The anti-aliased panel path: rounded shapes rendered once into cached
// pixmaps with 1-bit masks and composited through the mask, and the panel
// attempt that DrawPanel and FillPanel make before their plain forms.
#pragma once

#include <cstdint>
#include <vector>

#include "X11/Xlib.h"
#include "tavrin/rgb.h"

struct PanelStyle;

// The toolkit's drawing constants.
struct ToolkitStyle {
  bool roundedPanels = false;
  double radiusFactorLarge = 0.65;
  double radiusFactorSmall = 0.5;
  int32_t radiusBase = 16;
  int32_t borderWidth = 1;
  int32_t shadowOffset = 6;
  int32_t shadowBlur = 16;
  double shadowOpacityScale = 0.45;
  double fillLighten = 0.07;
  double fillDarken = 0.05;
  Rgb defaultBackdrop{13, 17, 23};
};

// The process-wide record; nothing changes it.
inline constexpr ToolkitStyle kToolkitStyle{};

// Draws the rounded shape spanning (x1, y1) to (x2, y2) with its border and
// drop shadow, blended over backdrop (the default backdrop when null). True
// when drawn; false, with nothing drawn, for a side below 3 or a screen
// that is not 24-bit true colour. The caller's GC comes back with no clip
// mask and clip origin (0, 0).
bool DrawRoundedShape(Display* display, Drawable drawable, GC gc, int x1, int y1, int x2, int y2, int cornerRadius,
                      const Rgb* fillTop, const Rgb* fillBottom, const Rgb* borderRgb, double opacity,
                      const Rgb* backdrop);

// The first step of DrawPanel (opacity 1.0) and FillPanel (opacity 0.5):
// true when the panel was drawn anti-aliased and the plain form is not
// wanted. Reads the switch and the factors from toolkit, TAVRIN_ROUNDED on
// every call.
bool AttemptAntiAliasedPanel(Display* display, Drawable drawable, GC gc, const PanelStyle& style, int x1, int y1,
                             int x2, int y2, double opacity, const ToolkitStyle& toolkit = kToolkitStyle);

struct MaskRun {
  int32_t runRow = 0;
  int32_t runStart = 0;
  int32_t runEnd = 0;  // the column after the last
};

// Replaces runs with the maximal horizontal runs of coverage bytes above 4
// in the W x H bytes, rows from the top, left to right.
void ExtractMaskRuns(const uint8_t* coverage, int32_t width, int32_t height, std::vector<MaskRun>& runs);
