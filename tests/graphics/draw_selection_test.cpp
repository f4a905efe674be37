// The drawing bracket selects only what a GC changes since the drawable's
// last bracket. Generated programs of GC changes, frees and re-creations
// (so that GC, font, DC and pixmap handles come back) and drawing calls on
// a pixmap and a window run once under that rule and once under the plain
// rule, which selects the whole GC every call; every picture must match.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "X11/Xlib.h"
#include "X11/Xutil.h"
#include "display/display.h"
#include "graphics/draw_state.h"

namespace {

constexpr int kWidth = 40, kHeight = 24;
constexpr const char* kFontNames[] = {"-misc-fixed-medium-r-normal--13-*", "-*-helvetica-bold-r-normal--17-*"};

enum class Op : uint8_t {
  Foreground, Background, Function, LineAttributes, Dashes, Font, ClipRectangles, ClipMask, ClipOrigin,
  ClipNone, RecreateGc, ReloadFont, RecreatePixmap, ResizeWindow, DrawIntoMask, PutIntoMask, Stipple,
  Line, FillRectangle, Rectangle, String, FillArc, Arc, Polygon, CopyArea, Point, PutImage, SetString, CopyPlane,
  kCount
};

struct Step {
  Op op;
  int gc, target, font, mask;
  int a, b, c, d;
  uint32_t colour;
};

std::vector<Step> Program(uint32_t seed, int length) {
  std::mt19937 random(seed);
  auto pick = [&](int n) { return int(random() % uint32_t(n)); };
  const uint32_t palette[] = {0x00000000, 0x00FFFFFF, 0x00FF0000, 0x0000FF00, 0x00123456, 0x00C9D1D9};
  // Half the steps draw; a GC change most often picks another colour or
  // takes the clip off, so that most drawing shows.
  auto op = [&] {
    if (pick(2)) return Op(int(Op::Line) + pick(int(Op::kCount) - int(Op::Line)));
    if (pick(3) == 0) return pick(2) ? Op::Foreground : Op::ClipNone;
    return Op(pick(int(Op::Line)));
  };
  std::vector<Step> program;
  for (int i = 0; i < length; ++i) {
    Step step{op(), pick(3), pick(2), pick(2), pick(2),
              pick(kWidth + 8) - 4, pick(kHeight + 8) - 4, pick(kWidth), pick(kHeight), palette[pick(6)]};
    program.push_back(step);
  }
  return program;
}

// The world a program acts on: GCs, fonts, two masks, and two targets (a
// pixmap and a window) whose pictures are taken after every step.
class World {
 public:
  World() {
    display_ = XOpenDisplay(nullptr);
    for (GC& gc : gcs_) gc = NewGc();
    for (int i = 0; i < 2; ++i) fonts_[i] = XLoadQueryFont(display_, kFontNames[i]);
    for (Pixmap& mask : masks_) mask = XCreatePixmap(display_, Root(), 12, 8, 1);
    mask_gc_ = XCreateGC(display_, masks_[0], 0, nullptr);
    for (Pixmap mask : masks_) HalfMask(mask);
    targets_[0] = XCreatePixmap(display_, Root(), kWidth, kHeight, 32);
    targets_[1] = XCreateSimpleWindow(display_, Root(), 0, 0, kWidth, kHeight, 0, 0, 0);
    char** missing = nullptr;
    int missing_count = 0;
    font_set_ = XCreateFontSet(display_, "helvetica", &missing, &missing_count, nullptr);
    XFreeStringList(missing);
  }
  ~World() {
    if (font_set_) XFreeFontSet(display_, font_set_);
    XCloseDisplay(display_);
  }

  void Run(const Step& s) {
    GC gc = gcs_[s.gc];
    Drawable target = targets_[s.target];
    switch (s.op) {
      case Op::Foreground: XSetForeground(display_, gc, s.colour); break;
      case Op::Background: XSetBackground(display_, gc, s.colour); break;
      case Op::Function: XSetFunction(display_, gc, s.c % 3 ? GXcopy + (s.a & 1) * (GXxor - GXcopy) : s.a & 15); break;
      case Op::LineAttributes:
        XSetLineAttributes(display_, gc, unsigned(s.c % 5), s.d % 3, s.a & 3, s.b % 3);
        break;
      case Op::Dashes: {
        const char dashes[] = {char(1 + s.c % 4), char(1 + s.d % 3), 2};
        XSetDashes(display_, gc, s.a & 7, dashes, 2 + s.b % 2);
        break;
      }
      case Op::Font:
        if (fonts_[s.font]) XSetFont(display_, gc, fonts_[s.font]->fid);
        break;
      case Op::ClipRectangles: {
        XRectangle rectangles[] = {{short(s.a), short(s.b), (unsigned short)(s.c), (unsigned short)(s.d)},
                                   {short(s.c), short(s.d / 2), (unsigned short)(s.b & 15), (unsigned short)(s.a & 15)}};
        XSetClipRectangles(display_, gc, s.d & 3, s.c & 3, rectangles, 1 + s.mask, Unsorted);
        break;
      }
      case Op::ClipMask: XSetClipMask(display_, gc, masks_[s.mask]); break;
      case Op::ClipOrigin: XSetClipOrigin(display_, gc, s.a / 2, s.b / 2); break;
      case Op::ClipNone: XSetClipMask(display_, gc, None); break;
      case Op::RecreateGc:
        XFreeGC(display_, gc);
        gcs_[s.gc] = NewGc();
        break;
      case Op::ReloadFont:
        if (fonts_[s.font]) XFreeFont(display_, fonts_[s.font]);
        fonts_[s.font] = XLoadQueryFont(display_, kFontNames[(s.font + s.a) & 1]);
        break;
      case Op::RecreatePixmap:
        if (s.target == 0) {
          XFreePixmap(display_, targets_[0]);
          targets_[0] = XCreatePixmap(display_, Root(), kWidth, kHeight, 32);
        } else {
          XFreePixmap(display_, masks_[s.mask]);
          masks_[s.mask] = XCreatePixmap(display_, Root(), 12, 8, 1);
          HalfMask(masks_[s.mask]);
        }
        break;
      case Op::ResizeWindow:
        XResizeWindow(display_, targets_[1], kWidth - (s.a & 1), kHeight);
        break;
      case Op::DrawIntoMask:
        XSetForeground(display_, mask_gc_, s.colour & 1);
        XFillRectangle(display_, masks_[s.mask], mask_gc_, s.a / 3, s.b / 3, unsigned(s.c / 3), unsigned(s.d / 3));
        break;
      case Op::PutIntoMask: {
        XImage* image = XGetImage(display_, masks_[s.mask], 0, 0, 12, 8, AllPlanes, ZPixmap);
        if (!image) break;
        for (int x = 0; x < 12; ++x) XPutPixel(image, x, s.d % 8, s.colour & 1);
        for (int y = 0; y < 8; ++y) XPutPixel(image, s.c % 12, y, s.colour & 1);
        XPutImage(display_, masks_[s.mask], mask_gc_, image, 0, 0, 0, 0, 12, 8);
        XDestroyImage(image);
        break;
      }
      case Op::Stipple:
        XSetStipple(display_, gc, masks_[s.mask]);
        XSetFillStyle(display_, gc, s.a & 3);
        break;
      case Op::Line: XDrawLine(display_, target, gc, s.a, s.b, s.c, s.d); break;
      case Op::FillRectangle: XFillRectangle(display_, target, gc, s.a, s.b, unsigned(s.c), unsigned(s.d)); break;
      case Op::Rectangle: XDrawRectangle(display_, target, gc, s.a, s.b, unsigned(s.c), unsigned(s.d)); break;
      case Op::String: XDrawString(display_, target, gc, s.a, s.b + 10, "Ag#x", 1 + (s.c & 3)); break;
      // Arcs of no width or height are left out: the system's own GDI, under
      // Wine, strokes them with a wide dashed pen differently from run to run.
      case Op::FillArc:
        XFillArc(display_, target, gc, s.a, s.b, unsigned(1 + s.c), unsigned(1 + s.d), s.a * 64, s.c * 640);
        break;
      case Op::Arc:
        XDrawArc(display_, target, gc, s.a, s.b, unsigned(1 + s.c), unsigned(1 + s.d), 0, s.b * 640);
        break;
      case Op::Polygon: {
        XPoint points[] = {{short(s.a), short(s.b)}, {short(s.c), short(s.b)}, {short(s.d), short(s.c / 2)}};
        XFillPolygon(display_, target, gc, points, 3, Complex, CoordModeOrigin);
        break;
      }
      case Op::CopyArea:
        XCopyArea(display_, targets_[1 - s.target], target, gc, s.a, s.b, unsigned(s.c), unsigned(s.d), s.d, s.c);
        break;
      case Op::Point: XDrawPoint(display_, target, gc, s.c, s.d); break;
      case Op::PutImage: {
        XImage* image = XGetImage(display_, targets_[1 - s.target], 0, 0, 8, 8, AllPlanes, ZPixmap);
        if (!image) break;
        XPutImage(display_, target, gc, image, 0, 0, s.a, s.b, 8, 8);
        XDestroyImage(image);
        break;
      }
      case Op::SetString: Xutf8DrawString(display_, target, font_set_, gc, s.a, s.b + 10, "w\xC3\xA9", 3); break;
      case Op::CopyPlane:
        XCopyPlane(display_, masks_[s.mask], target, gc, 0, 0, 12, 8, s.a, s.b, 1);
        break;
      case Op::kCount: break;
    }
  }

  // Both targets' pixels, one after the other.
  std::vector<uint32_t> Pictures() const {
    std::vector<uint32_t> pixels;
    for (Drawable target : targets_) {
      const xdisplay::DrawableRecord* record = xdisplay::LookupDrawable(target);
      pixels.insert(pixels.end(), record->pixels, record->pixels + size_t(record->width) * size_t(record->height));
    }
    return pixels;
  }

 private:
  Window Root() const { return RootWindow(display_, 0); }
  GC NewGc() {
    XGCValues values{};
    values.foreground = 0x00FF8000 + 0x20 * uint32_t(gcs_made_++);
    return XCreateGC(display_, Root(), GCForeground, &values);
  }
  void HalfMask(Pixmap mask) {
    XSetForeground(display_, mask_gc_, 1);
    XFillRectangle(display_, mask, mask_gc_, 0, 0, 7, 5);
  }

  Display* display_ = nullptr;
  GC gcs_[3]{};
  GC mask_gc_ = nullptr;
  XFontStruct* fonts_[2]{};
  XFontSet font_set_ = nullptr;
  int gcs_made_ = 0;
  Pixmap masks_[2]{};
  Drawable targets_[2]{};
};

std::vector<std::vector<uint32_t>> PicturesOf(const std::vector<Step>& program, bool in_full) {
  xgraphics::SetRealiseInFull(in_full);
  std::vector<std::vector<uint32_t>> pictures;
  {
    World world;
    for (const Step& step : program) {
      world.Run(step);
      pictures.push_back(world.Pictures());
    }
  }
  xgraphics::SetRealiseInFull(false);
  return pictures;
}

TEST(DrawSelection, GeneratedProgramsDrawWhatThePlainRuleDraws) {
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    const std::vector<Step> program = Program(seed, 150);
    const auto plain = PicturesOf(program, true);
    const auto remembered = PicturesOf(program, false);
    for (size_t i = 0; i < program.size(); ++i) {
      if (plain[i] == remembered[i]) continue;
      size_t pixel = 0;
      while (pixel < plain[i].size() && plain[i][pixel] == remembered[i][pixel]) ++pixel;
      FAIL() << "seed " << seed << ", step " << i << " (op " << int(program[i].op) << "): pixel " << pixel
             << " of the targets";
    }
  }
}

}  // namespace
