// PaintPreviewWidget: panel, title, picture, status line.
#include "demo/preview_widget.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>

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

// The size of the drawable the widget paints into; false when it cannot be
// asked.
bool DrawableSize(const PreviewWidget& widget, int64_t& width, int64_t& height) {
  Window root = 0;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  if (!XGetGeometry(widget.display, widget.window, &root, &x, &y, &w, &h, &border, &depth)) return false;
  width = w;
  height = h;
  return true;
}

// A picture shown at (x, y) as width x height pixels: the loaded picture
// itself, or its rows stretched to `height` (row r taking the picture's row
// r * picture height / height; the columns already match), and the part of
// it [left, right) x [top, bottom) that lies inside the drawable.
struct ShownPicture {
  PreviewPicture picture;
  int32_t width = 0, height = 0;
  int64_t x = 0, y = 0;
  int64_t left = 0, right = 0, top = 0, bottom = 0;

  bool Visible() const { return left < right && top < bottom; }
  // The drawable's rectangle that the put replaces.
  XRectangle Cover() const {
    return XRectangle{short(x + left), short(y + top), static_cast<unsigned short>(right - left),
                      static_cast<unsigned short>(bottom - top)};
  }
};

void CutToDrawable(const PreviewWidget& widget, ShownPicture& shown) {
  int64_t drawableWidth = shown.x + shown.width, drawableHeight = shown.y + shown.height;
  if (!DrawableSize(widget, drawableWidth, drawableHeight)) {
    drawableWidth = std::max<int64_t>(drawableWidth, 0);
    drawableHeight = std::max<int64_t>(drawableHeight, 0);
  }
  shown.left = std::max<int64_t>(0, -shown.x);
  shown.right = std::min<int64_t>(shown.width, drawableWidth - shown.x);
  shown.top = std::max<int64_t>(0, -shown.y);
  shown.bottom = std::min<int64_t>(shown.height, drawableHeight - shown.y);
}

// False when there is no picture to put.
bool PreparePicture(const PreviewWidget& widget, ShownPicture& shown) {
  const ImageSource& source = widget.source;
  const PictureLayout layout =
      LayoutPicture(widget.left, widget.top, widget.right, widget.bottom, source.width, source.height, widget.zoom);
  if (!shown.picture.Load(source, layout.loadWidth)) return false;
  shown.x = ClampToInt(layout.x);
  shown.y = ClampToInt(layout.y);
  shown.width = shown.picture.Width();
  shown.height = shown.picture.Height();
  if (layout.zoomed && layout.drawHeight != shown.picture.Height() && layout.drawHeight >= 1) {
    // The stretch keeps the picture's columns (it was loaded at the drawn
    // width) and has the resample's bound.
    if (layout.drawWidth == 0 || int64_t(layout.drawWidth) * layout.drawHeight > kMaxResampledPixels) return false;
    shown.width = layout.drawWidth;
    shown.height = layout.drawHeight;
  }
  CutToDrawable(widget, shown);
  return shown.Visible();
}

// Whether the put replaces the pixels it lands on, whatever they were. A
// clip does not matter: the panel is drawn through the same one.
bool PutReplacesPixels(const PreviewWidget& widget) {
  XGCValues values{};
  return XGetGCValues(widget.display, widget.gc, GCFunction | GCPlaneMask, &values) && values.function == GXcopy &&
         uint32_t(values.plane_mask) == 0xFFFFFFFFu;
}

// Rows [first, first + rows) of the visible part, one after another.
void MakeRows(const ShownPicture& shown, int64_t first, int64_t rows, uint32_t* out) {
  const PreviewPicture& picture = shown.picture;
  const int64_t columns = shown.right - shown.left;
  const bool stretched = shown.height != picture.Height();
  for (int64_t r = 0; r < rows; ++r, out += columns) {
    const int64_t row = first + r;
    const int64_t source = stretched ? row * picture.Height() / shown.height : row;
    picture.ReadRow(int32_t(source), int32_t(shown.left), int32_t(columns), out);
  }
}

// Puts rows [first, first + rows) of the visible part from `pixels`,
// through one image that describes them without copying.
void PutRows(const PreviewWidget& widget, const ShownPicture& shown, int64_t first, int64_t rows,
             std::vector<uint32_t>& pixels) {
  const int64_t columns = shown.right - shown.left;
  XImage* image = XCreateImage(widget.display, DefaultVisual(widget.display, widget.screen), 24, ZPixmap, 0,
                               reinterpret_cast<char*>(pixels.data()), unsigned(columns), unsigned(rows), 32, 0);
  if (!image) return;
  XPutImage(widget.display, widget.window, widget.gc, image, 0, 0, ClampToInt(shown.x + shown.left),
            ClampToInt(shown.y + first), unsigned(columns), unsigned(rows));
  image->data = nullptr;
  XDestroyImage(image);
}

// Makes and puts the visible part a few rows at a time through `pixels`.
void PutInBands(const PreviewWidget& widget, const ShownPicture& shown, std::vector<uint32_t>& pixels) {
  constexpr int64_t kBandPixels = 4096;
  const int64_t columns = shown.right - shown.left;
  const int64_t bandRows = std::min(std::max<int64_t>(1, kBandPixels / columns), shown.bottom - shown.top);
  pixels.resize(size_t(columns * bandRows));
  for (int64_t first = shown.top; first < shown.bottom; first += bandRows) {
    const int64_t rows = std::min(bandRows, shown.bottom - first);
    MakeRows(shown, first, rows, pixels.data());
    PutRows(widget, shown, first, rows, pixels);
  }
}

// The view of a placeholder that the conversion buffer may keep; none for a
// file's picture, which may change on disk between paints, or for a view
// past the bound.
std::optional<PlaceholderView> KeepableView(const PreviewWidget& widget, const ShownPicture& shown) {
  const int64_t pixels = (shown.right - shown.left) * (shown.bottom - shown.top);
  if (!shown.picture.IsPlaceholder() || pixels > kMaxKeptViewPixels) return std::nullopt;
  return PlaceholderView{widget.source.seed, shown.picture.Width(), shown.picture.Height(), shown.height,
                         shown.left, shown.right, shown.top, shown.bottom};
}

// Only the visible part is made, straight into 32-bit pixels. A view of a
// placeholder painted again is kept whole in the conversion buffer, so that
// later paints of it put the same words without making them; a view painted
// once, as for a screenshot, is made and put a few rows at a time and needs
// no buffer of its size.
void PutVisiblePart(const PreviewWidget& widget, const ShownPicture& shown) {
  ConversionBuffer& buffer = ThreadConversionBuffer();
  const int64_t columns = shown.right - shown.left, height = shown.bottom - shown.top;
  const std::optional<PlaceholderView> view = KeepableView(widget, shown);
  const bool again = view && buffer.last == view;
  if (again && buffer.holdsLast) {
    PutRows(widget, shown, shown.top, height, buffer.pixels);
    return;
  }
  buffer.last = view;
  buffer.holdsLast = false;
  if (again) {
    buffer.pixels.resize(size_t(columns * height));
    MakeRows(shown, shown.top, height, buffer.pixels.data());
    buffer.holdsLast = true;
    PutRows(widget, shown, shown.top, height, buffer.pixels);
    return;
  }
  PutInBands(widget, shown, buffer.pixels);
}

void DrawText(const PreviewWidget& widget, const PanelStyle& style, uint32_t pixel, int x, int y, const char* text) {
  XSetFont(widget.display, widget.gc, style.panelFont->fid);
  XSetForeground(widget.display, widget.gc, pixel);
  XDrawString(widget.display, widget.window, widget.gc, x, y, text, int(std::strlen(text)));
}

int PanelRadius(const PanelStyle& style) { return int(std::lround(0.65 * LineHeight(style))); }

}  // namespace

int PreviewWidgetCover(PreviewWidget& widget, XRectangle out[3]) {
  if (!widget.visible) return 0;
  PanelStyle style = ChooseStyle(widget.styleSet);
  style.cornerRadius = PanelRadius(style);
  return PanelCover(&style, widget.left, widget.top, widget.right, widget.bottom, out);
}

void PaintPreviewWidget(PreviewWidget& widget) {
  if (!widget.visible) return;
  StyleSet* set = widget.styleSet;
  Display* colours = set ? set->display : widget.display;
  const int screen = set ? set->screen : widget.screen;
  PanelStyle style = ChooseStyle(set);
  const int radius = PanelRadius(style);

  style.fillPixel = ThemePixel(colours, screen, kThemeSurface, {246, 248, 250});
  style.borderPixel = ThemePixel(colours, screen, kThemeBorder, {120, 120, 120});
  style.textPixel = ThemePixel(colours, screen, kThemeText, {20, 20, 20});
  style.cornerRadius = radius;
  // The picture replaces every pixel it is put on, so the panel's fill may
  // leave that part out.
  ShownPicture shown;
  const bool picture = PreparePicture(widget, shown);
  if (picture && PutReplacesPixels(widget))
    DrawPanelAround(widget.display, widget.window, widget.gc, &style, widget.left, widget.top, widget.right,
                    widget.bottom, shown.Cover());
  else
    DrawPanel(widget.display, widget.window, widget.gc, &style, widget.left, widget.top, widget.right, widget.bottom);

  if (style.panelFont) DrawText(widget, style, style.textPixel, widget.left + 16, widget.top + 28, kTitle);

  if (picture) PutVisiblePart(widget, shown);

  const std::string status = PreviewStatusText(widget.source, widget.zoom);
  const uint32_t muted = ThemePixel(colours, screen, kThemeMuted, {100, 100, 100});
  if (style.panelFont && !status.empty())
    DrawText(widget, style, muted, widget.left + 16, widget.bottom - 16, status.c_str());
}
