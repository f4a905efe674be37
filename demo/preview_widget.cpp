// PaintPreviewWidget: panel, title, picture, status line.
#include "demo/preview_widget.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "demo/preview_widget_layout.h"
#include "demo/preview_widget_pixels.h"
#include "demo/themes.h"
#include "tavrin/colors.h"

namespace {

constexpr char kTitle[] = "Image preview";

struct BuiltIn {
  int red, green, blue;
};

// The theme's colour in `slot`, or the widget's own colour without a theme.
uint32_t ThemePixel(Display* display, int screen, ThemeSlot slot, BuiltIn fallback) {
  if (CurrentTheme) {
    const auto& c = CurrentTheme->colors[slot];
    return AllocRgbPixel(display, screen, c[0], c[1], c[2]);
  }
  return AllocRgbPixel(display, screen, fallback.red, fallback.green, fallback.blue);
}

// A copy of the selected style, or the empty record when there is none.
PanelStyle ChooseStyle(StyleSet* set) {
  if (!set || set->styles.empty()) return PanelStyle{};
  if (set->selected < 0 || size_t(set->selected) >= set->styles.size()) set->selected = 0;
  return set->styles[size_t(set->selected)];
}

int LineHeight(const PanelStyle& style) {
  if (!style.panelFont) return 16;
  return std::max(style.panelFont->ascent + style.panelFont->descent, 16);
}

int ClampToInt(int64_t value) { return int(std::clamp<int64_t>(value, INT_MIN, INT_MAX)); }

// Converts into the thread's buffer and puts it without copying; the buffer
// is detached from the image before the image is destroyed.
void PutRgbImage(const PreviewWidget& widget, const RgbImage& picture, int64_t x, int64_t y) {
  std::vector<uint32_t>& buffer = ConversionBuffer();
  buffer.resize(size_t(picture.width) * size_t(picture.height));
  ConvertRgbToPixels(picture.pixels.data(), buffer.size(), buffer.data());
  XImage* image = XCreateImage(widget.display, DefaultVisual(widget.display, widget.screen), 24, ZPixmap, 0,
                               reinterpret_cast<char*>(buffer.data()), unsigned(picture.width),
                               unsigned(picture.height), 32, 0);
  if (!image) return;
  XPutImage(widget.display, widget.window, widget.gc, image, 0, 0, ClampToInt(x), ClampToInt(y),
            unsigned(picture.width), unsigned(picture.height));
  image->data = nullptr;
  XDestroyImage(image);
}

void DrawPicture(const PreviewWidget& widget) {
  const ImageSource& source = widget.source;
  const PictureLayout layout =
      LayoutPicture(widget.left, widget.top, widget.right, widget.bottom, source.width, source.height, widget.zoom);
  const RgbImage picture = LoadPreviewImage(source, layout.loadWidth);
  if (picture.width == 0) return;
  if (!layout.zoomed || layout.drawHeight == picture.height || layout.drawHeight < 1) {
    PutRgbImage(widget, picture, layout.x, layout.y);
    return;
  }
  if (layout.drawWidth == 0) return;
  const RgbImage resampled = ResampleNearest(picture, layout.drawWidth, layout.drawHeight);
  if (resampled.width != 0) PutRgbImage(widget, resampled, layout.x, layout.y);
}

void DrawText(const PreviewWidget& widget, const PanelStyle& style, uint32_t pixel, int x, int y, const char* text) {
  XSetFont(widget.display, widget.gc, style.panelFont->fid);
  XSetForeground(widget.display, widget.gc, pixel);
  XDrawString(widget.display, widget.window, widget.gc, x, y, text, int(std::strlen(text)));
}

}  // namespace

void PaintPreviewWidget(PreviewWidget& widget) {
  if (!widget.visible) return;
  StyleSet* set = widget.styleSet;
  Display* colours = set ? set->display : widget.display;
  const int screen = set ? set->screen : widget.screen;
  PanelStyle style = ChooseStyle(set);
  const int radius = int(std::lround(0.65 * LineHeight(style)));

  style.fillPixel = ThemePixel(colours, screen, kThemeSurface, {246, 248, 250});
  style.borderPixel = ThemePixel(colours, screen, kThemeBorder, {120, 120, 120});
  style.textPixel = ThemePixel(colours, screen, kThemeText, {20, 20, 20});
  style.cornerRadius = radius;
  DrawPanel(widget.display, widget.window, widget.gc, &style, widget.left, widget.top, widget.right, widget.bottom);

  if (style.panelFont) DrawText(widget, style, style.textPixel, widget.left + 16, widget.top + 28, kTitle);

  DrawPicture(widget);

  const std::string status = PreviewStatusText(widget.source, widget.zoom);
  const uint32_t muted = ThemePixel(colours, screen, kThemeMuted, {100, 100, 100});
  if (style.panelFont && !status.empty())
    DrawText(widget, style, muted, widget.left + 16, widget.bottom - 16, status.c_str());
}
