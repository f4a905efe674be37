// Draws a program of toolkit panels read from the input: DrawPanel,
// FillPanel, DrawPanelAround, PanelCover and DrawRoundedShape with
// positions, sizes, corner radii and line widths anywhere in their ranges,
// on a pixmap or a window, a size often drawn again so that its kept frame
// is built and used. Each DrawPanel leaves the GC's foreground at the
// border pixel and its line width at the style's, and PanelCover answers
// with at most three rectangles inside the panel.
#include <climits>
#include <cstdint>

#include "X11/Xlib.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/small_headless_screen.h"
#include "tavrin/panel_aa.h"
#include "tavrin/panels.h"

namespace {

constexpr int kCoordinates[] = {0, 1, -1, 2, 3, 5, 17, 40, 63, 64, 100, -100, 2000, -2000, 32767, -32768, 40000,
                                INT_MAX, INT_MIN};
constexpr int kRadiiAndWidths[] = {0, 1, 2, 3, 7, 16, 30, 100, 1000, -1, -5, -100, 100000, INT_MAX, INT_MIN};
// DrawRoundedShape renders the whole shape into client memory first, so its
// sides stay where the rendering is quick.
constexpr int64_t kMostShapeSide = 3000;

void Fail() { __builtin_trap(); }

int Coordinate(FuzzInput& in) {
  const uint8_t mode = in.Take<uint8_t>();
  return mode < 160 ? int(mode % 80) - 8 : in.Pick(kCoordinates);
}

int RadiusOrWidth(FuzzInput& in) {
  const uint8_t mode = in.Take<uint8_t>();
  return mode < 96 ? int(mode % 12) : in.Pick(kRadiiAndWidths);
}

Rgb Colour(FuzzInput& in) {
  const uint8_t mode = in.Take<uint8_t>();
  if (mode < 200) return Rgb{mode, int(mode) * 3 % 256, 255 - mode};
  return Rgb{in.Take<int16_t>(), in.Take<int16_t>(), in.Take<int16_t>()};
}

struct Panel {
  PanelStyle style;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

Panel TakePanel(FuzzInput& in, XFontStruct* font) {
  Panel p;
  p.style.fillPixel = in.Take<uint32_t>();
  p.style.borderPixel = in.Take<uint32_t>();
  p.style.surface = Colour(in);
  p.style.borderRgb = Colour(in);
  const uint8_t flags = in.Take<uint8_t>();
  p.style.rounded = flags & 1;
  p.style.panelFont = flags & 2 ? font : nullptr;
  p.style.cornerRadius = RadiusOrWidth(in);
  p.style.lineWidth = RadiusOrWidth(in);
  p.x1 = Coordinate(in);
  p.y1 = Coordinate(in);
  p.x2 = Coordinate(in);
  p.y2 = Coordinate(in);
  return p;
}

void CheckCover(const Panel& p) {
  XRectangle out[3];
  const int count = PanelCover(&p.style, p.x1, p.y1, p.x2, p.y2, out);
  if (count < 0 || count > 3) Fail();
  for (int i = 0; i < count; ++i)
    if (out[i].x < p.x1 || out[i].y < p.y1 || out[i].x + int64_t(out[i].width) > p.x2 ||
        out[i].y + int64_t(out[i].height) > p.y2)
      Fail();
}

void CheckGcAfterDrawPanel(Display* display, GC gc, const PanelStyle& style) {
  XGCValues values{};
  if (!XGetGCValues(display, gc, GCForeground | GCLineWidth, &values)) Fail();
  if (values.foreground != style.borderPixel || values.line_width != style.lineWidth) Fail();
}

void DrawShape(FuzzInput& in, Display* display, Drawable target, GC gc, const Panel& p) {
  if (int64_t(p.x2) - p.x1 > kMostShapeSide || int64_t(p.y2) - p.y1 > kMostShapeSide) return;
  const Rgb top = Colour(in), bottom = Colour(in), border = Colour(in), backdrop = Colour(in);
  const double opacity = double(in.Take<uint8_t>()) / 128.0 - 0.5;
  DrawRoundedShape(display, target, gc, p.x1, p.y1, p.x2, p.y2, RadiusOrWidth(in), &top, &bottom, &border, opacity,
                   in.Take<uint8_t>() % 2 ? &backdrop : nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  Display* display = XOpenDisplay(nullptr);
  const Pixmap pixmap = XCreatePixmap(display, RootWindow(display, 0), 64, 48, 24);
  const Window window = XCreateSimpleWindow(display, RootWindow(display, 0), 0, 0, 50, 40, 0, 0, 0);
  GC gc = XCreateGC(display, pixmap, 0, nullptr);
  XFontStruct* font = XLoadQueryFont(display, "fixed");
  for (int step = 0; step < 16 && !in.empty(); ++step) {
    const Drawable target = in.Take<uint8_t>() % 3 == 0 ? window : pixmap;
    const Panel p = TakePanel(in, font);
    const uint8_t call = in.Take<uint8_t>();
    // A size drawn again with the GC the last draw left builds its frame.
    const int times = 1 + call / 16 % 3;
    switch (call % 5) {
      case 0:
        for (int k = 0; k < times; ++k) DrawPanel(display, target, gc, &p.style, p.x1, p.y1, p.x2, p.y2);
        CheckGcAfterDrawPanel(display, gc, p.style);
        break;
      case 1:
        for (int k = 0; k < times; ++k) FillPanel(display, target, gc, &p.style, p.x1, p.y1, p.x2, p.y2);
        break;
      case 2: {
        const XRectangle covered{short(Coordinate(in)), short(Coordinate(in)), uint16_t(Coordinate(in)),
                                 uint16_t(Coordinate(in))};
        for (int k = 0; k < times; ++k)
          DrawPanelAround(display, target, gc, &p.style, p.x1, p.y1, p.x2, p.y2, covered);
        CheckGcAfterDrawPanel(display, gc, p.style);
        break;
      }
      case 3: CheckCover(p); break;
      default: DrawShape(in, display, target, gc, p); break;
    }
  }
  XCloseDisplay(display);
  return 0;
}
