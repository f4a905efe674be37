/*
 * Checks a picture preview panel in two layers: its helpers for layout, status text, resampling
 * and pixel conversion are called directly, then whole widgets are painted into the display's root
 * window and read back pixel by pixel. The paint fixture opens a display, floods the root with a
 * marker colour and builds one widget that points at the fixture's own style set, so a test edits
 * either and then paints. Earlier paint tests compare chosen pixels with worked coordinates; later
 * ones compare the entire window with a simple reference picture. Generated cases use fixed seeds,
 * so a failing round comes back the same on the next run.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "demo/preview_widget.h"
#include "demo/preview_widget_layout.h"
#include "demo/preview_widget_pixels.h"
#include "demo/themes.h"
#include "display/display.h"
#include "tavrin/fonts.h"
#include "tavrin/rounded_shape.h"

namespace {

// The marker for pixels that painting must leave alone, and the placeholder's first pixel for seed
// 4. The marker has a zero top byte because At masks that byte off before comparing.
constexpr uint32_t kUntouched = 0x123456, kPlaceholderTopLeft = 0x946CD4;  // (148, 108, 212)
// Panel colours as 0xRRGGBB, valid only while CurrentTheme is null.
constexpr uint32_t kFill = 0xF6F8FA, kBorder = 0x787878, kTitle = 0x141414, kStatus = 0x646464;

// The 960x600 size gives the 704x440 fit that the worked coordinates rest on, and seed 4 gives
// kPlaceholderTopLeft; changing either invalidates those numbers.
ImageSource DemoSource() { return ImageSource{"photo-003.jpg", "", 960, 600, 4}; }

// One panel and picture with the layout expected for them. The top and bottom edges are missing
// because the test fixes them at 12 and 548.
struct LayoutCase {
  const char* name;
  int left, right;
  int32_t w0, h0;
  double zoom;
  bool zoomed;
  int32_t loadWidth, drawWidth, drawHeight;
  int64_t x, y;
};

class Layout : public testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, PlacesThePictureInTheArea) {
  const LayoutCase& c = GetParam();
  // The picture area starts 16 right of the panel's left edge and 40 below its top. For the panel
  // 12..748 by 12..548 that is (28, 52), with a size of 704x452. A 960x600 picture fits as 704x440
  // and is centred, so y = 52 + (452 - 440) / 2 = 58.
  PictureLayout layout = LayoutPicture(c.left, 12, c.right, 548, c.w0, c.h0, c.zoom);
  EXPECT_EQ(layout.zoomed, c.zoomed);
  EXPECT_EQ(layout.loadWidth, c.loadWidth);
  // Without a nominal size or any area width the layout asks for a picture one pixel wide at the
  // area's corner. The draw size is not compared then, and the zeros in those rows are only
  // fillers.
  if (c.zoomed) {
    EXPECT_EQ(layout.drawWidth, c.drawWidth);
    EXPECT_EQ(layout.drawHeight, c.drawHeight);
  }
  EXPECT_EQ(layout.x, c.x);
  EXPECT_EQ(layout.y, c.y);
}

// Zoom multiplies the fitted size, and the offset may go negative: at 1.25 the picture is 880x550
// and x = 28 + (704 - 880) / 2 = -60. Zero, negative and not-a-number zooms give the same result
// as a floor of 0.05, 35x22 at (362, 267). The enormous zoom stops at INT32_MAX in both
// directions, so its expected offsets are computed in 64 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, Layout,
    testing::Values(LayoutCase{"fits", 12, 748, 960, 600, 1.0, true, 704, 704, 440, 28, 58},
                    LayoutCase{"zoom_in", 12, 748, 960, 600, 1.25, true, 880, 880, 550, -60, 3},
                    LayoutCase{"zoom_out", 12, 748, 960, 600, 0.8, true, 563, 563, 352, 98, 102},
                    LayoutCase{"zoom_zero", 12, 748, 960, 600, 0.0, true, 35, 35, 22, 362, 267},
                    LayoutCase{"zoom_negative", 12, 748, 960, 600, -3.0, true, 35, 35, 22, 362, 267},
                    LayoutCase{"zoom_not_a_number", 12, 748, 960, 600, std::nan(""), true, 35, 35, 22, 362, 267},
                    LayoutCase{"no_nominal_size", 12, 748, 0, 0, 1.0, false, 1, 0, 0, 28, 52},
                    LayoutCase{"narrow_panel", 12, 44, 960, 600, 4.0, false, 1, 0, 0, 28, 52},
                    LayoutCase{"enormous_zoom", 12, 748, 960, 600, 1e300, true, INT32_MAX, INT32_MAX, INT32_MAX,
                               28 + (704 - int64_t(INT32_MAX)) / 2, 52 + (452 - int64_t(INT32_MAX)) / 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The text shows the zoom as stored, so 0 prints as 0.00x although the layout draws at its floor.
// The 200-letter name alone exceeds the limit, which leaves 159 letters and neither size nor zoom.
TEST(StatusText, PrintsTheStoredZoomAndIsCutAt159) {
  EXPECT_EQ(PreviewStatusText(DemoSource(), 1.0), "photo-003.jpg  960x600  zoom 1.00x");
  EXPECT_EQ(PreviewStatusText(DemoSource(), 0.0), "photo-003.jpg  960x600  zoom 0.00x");
  ImageSource longName = DemoSource();
  longName.name = std::string(200, 'n');
  EXPECT_EQ(PreviewStatusText(longName, 1.0), std::string(159, 'n'));
}

TEST(Resample, TakesTheTruncatedSourcePixel) {
  RgbImage source;
  source.width = 3;
  source.height = 2;
  // Pixel i carries i, 10 + i and 20 + i in its channels, so one output byte tells which source
  // pixel was taken.
  for (int i = 0; i < 6; ++i) source.pixels.insert(source.pixels.end(), {uint8_t(i), uint8_t(10 + i), uint8_t(20 + i)});
  RgbImage out = ResampleNearest(source, 4, 3);
  ASSERT_EQ(out.width, 4);
  ASSERT_EQ(out.height, 3);
  // The source column is x * 3 / 4 and the source row y * 2 / 3, both truncated: columns 0 to 3
  // read 0, 0, 1, 2 and rows 0 to 2 read 0, 0, 1. Source row 1 begins at pixel 3, hence the last
  // group.
  const int want[3][4] = {{0, 0, 1, 2}, {0, 0, 1, 2}, {3, 3, 4, 5}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(out.pixels[(y * 4 + x) * 3], want[y][x]) << x << "," << y;
      EXPECT_EQ(out.pixels[(y * 4 + x) * 3 + 2], 20 + want[y][x]);
    }
  // This asks for 2^28 pixels, 805306368 bytes at three per pixel. The refusal is an image of
  // width 0, which a caller has to test for.
  EXPECT_EQ(ResampleNearest(source, 1 << 14, 1 << 14).width, 0);
}

TEST(Convert, EveryFormMatchesThePlainRule) {
  std::mt19937 random(7);
  // A 256-bit register holds eight 32-bit pixels, so the counts include lengths below, at and just
  // past eight, where leftover pixels have to be handled, and an empty run.
  for (size_t count : {0, 1, 2, 5, 8, 9, 10, 11, 17, 63, 704, 1001}) {
    std::vector<uint8_t> rgb(count * 3);
    for (uint8_t& byte : rgb) byte = uint8_t(random());
    // The reference starts from 2 and the other outputs from 1, so a pixel that a converter skips
    // cannot match by accident.
    std::vector<uint32_t> plain(count, 2);
    ConvertRgbToPixelsPlain(rgb.data(), count, plain.data());
    std::vector<uint32_t> scalar(count, 1), chosen(count, 1);
    ConvertRgbToPixelsScalar(rgb.data(), count, scalar.data());
    ConvertRgbToPixels(rgb.data(), count, chosen.data());
    EXPECT_EQ(scalar, plain) << count;
    EXPECT_EQ(chosen, plain) << count;
    // The AVX2 form is called directly only behind this check, because its instructions fault on a
    // processor that lacks them.
    if (SimdEnabled()) {
      std::vector<uint32_t> vector(count, 1);
      ConvertRgbToPixelsAvx2(rgb.data(), count, vector.data());
      EXPECT_EQ(vector, plain) << count;
    }
  }
  // Fixes the byte order itself, which the comparisons above would miss if the forms shared one
  // mistake: the first byte goes to bits 16 to 23, the third to the lowest bits, and the top byte
  // is 0xFF.
  const uint8_t one[3] = {0x12, 0x34, 0x56};
  uint32_t pixel = 0;
  ConvertRgbToPixels(one, 1, &pixel);
  EXPECT_EQ(pixel, 0xFF123456u);
}

// Paints into the root window, which is large enough for every case.
class Paint : public testing::Test {
 protected:
  void SetUp() override {
    display = XOpenDisplay(nullptr);
    {
      // The inner scope releases the lock once the record is found, so the paint calls in the
      // tests run without this guard being held.
      xdisplay::DisplayLockGuard lock;
      root = xdisplay::LookupDrawable(1);
    }
    std::fill_n(root->pixels, size_t(root->width) * root->height, kUntouched);
    set = StyleSet{{}, display, 1, 0, DefaultGC(display, 0), 0};
    PanelStyle style;
    style.panelFont = LoadFontCached(display, "fixed");
    style.lineWidth = 1;
    style.name = "default";
    set.styles.push_back(style);
    // The widget holds a pointer to set, so a test may edit set after this line and the next paint
    // sees the change. The corners match the 12..748 layout cases, whose numbers the paint tests
    // reuse.
    widget = PreviewWidget{display, 0, 1, DefaultGC(display, 0), &set, 12, 12, 748, 548, true, DemoSource(), 1.0};
  }
  void TearDown() override {
    // The theme is a global pointer, so a test that sets it would otherwise recolour the tests
    // after it.
    CurrentTheme = nullptr;
    XCloseDisplay(display);
  }

  // Drops the top byte, which converted picture pixels hold as 0xFF, so colours compare as
  // 0xRRGGBB. There is no bounds check: x and y must lie inside the root.
  uint32_t At(int x, int y) const { return root->pixels[size_t(y) * root->width + x] & 0xFFFFFF; }

  // Whether some pixel of the box is within `slack` of `colour` in every
  // channel: text is anti-aliased, so only its darkest pixels reach it.
  bool BoxHolds(int x0, int y0, int x1, int y1, uint32_t colour, int slack) const {
    // The right and lower bounds are exclusive. The channels of kStatus are 100, so a slack of 24
    // accepts 76 to 124, and the three channels must pass on the same pixel.
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint32_t p = At(x, y);
        bool close = true;
        for (int shift : {0, 8, 16})
          close = close && std::abs(int((p >> shift) & 255) - int((colour >> shift) & 255)) <= slack;
        if (close) return true;
      }
    return false;
  }

  Display* display = nullptr;
  xdisplay::DrawableRecord* root = nullptr;
  StyleSet set;
  PreviewWidget widget;
};

TEST_F(Paint, InvisibleDrawsNothing) {
  widget.visible = false;
  PaintPreviewWidget(widget);
  // The scan reaches past the panel's far corner at (748, 548), so drawing just outside the border
  // would show as well.
  for (int y = 0; y < 560; ++y)
    for (int x = 0; x < 760; ++x) ASSERT_EQ(At(x, y), kUntouched) << x << "," << y;
}

TEST_F(Paint, BuiltInColoursAndTheWorkedExample) {
  PaintPreviewWidget(widget);
  EXPECT_EQ(At(20, 300), kFill);
  EXPECT_EQ(At(12, 300), kBorder);
  // The right edge is inclusive: column 748 itself carries the border.
  EXPECT_EQ(At(748, 300), kBorder);
  EXPECT_EQ(At(11, 300), kUntouched);
  EXPECT_EQ(At(12, 12), kUntouched);  // outside the rounded corner
  // The picture covers columns 28 to 731 and rows 58 to 497. The checks below step one pixel over
  // its edges, so an offset or size wrong by one fails.
  EXPECT_EQ(At(28, 58), kPlaceholderTopLeft);
  EXPECT_EQ(At(27, 58), kFill);
  EXPECT_EQ(At(28, 57), kFill);
  EXPECT_NE(At(28 + 703, 58 + 439), kFill);
  EXPECT_EQ(At(28 + 704, 58 + 439), kFill);
  EXPECT_EQ(At(28 + 703, 58 + 440), kFill);
  EXPECT_TRUE(BoxHolds(28, 28, 130, 40, kTitle, 24));
  EXPECT_TRUE(BoxHolds(28, 520, 330, 532, kStatus, 24));
}

TEST_F(Paint, ThemeColoursReplaceTheBuiltIns) {
  // The theme's surface, border, text and muted colours take the places of fill, border, title and
  // status, in that order.
  CurrentTheme = &ThemeTable[0];
  PaintPreviewWidget(widget);
  EXPECT_EQ(At(20, 300), 0x161B22u);
  EXPECT_EQ(At(12, 300), 0x30363Du);
  EXPECT_TRUE(BoxHolds(28, 28, 130, 40, 0xE6EDF3, 24));
  EXPECT_TRUE(BoxHolds(28, 520, 330, 532, 0x8B949E, 24));
}

TEST_F(Paint, SelectedOutOfRangeFallsBackToTheFirstStyle) {
  set.selected = 5;
  PaintPreviewWidget(widget);
  // Only one style exists, so index 5 is out of range. Painting writes the corrected index back
  // into the shared set instead of using it for this paint alone.
  EXPECT_EQ(set.selected, 0);
  EXPECT_TRUE(BoxHolds(28, 28, 130, 40, kTitle, 24));
}

TEST_F(Paint, NoStyleDrawsPanelAndPictureWithoutText) {
  set.styles.clear();
  PaintPreviewWidget(widget);
  EXPECT_EQ(At(20, 300), kFill);
  EXPECT_EQ(At(28, 58), kPlaceholderTopLeft);
  // The slack is 40 here against 24 where text is expected, since a wider match makes its absence
  // a stronger claim.
  EXPECT_FALSE(BoxHolds(28, 28, 130, 40, kTitle, 40));
  EXPECT_FALSE(BoxHolds(28, 520, 330, 532, kStatus, 40));
}

TEST_F(Paint, ZoomZeroDrawsAsTheFloor) {
  widget.zoom = 0;
  PaintPreviewWidget(widget);
  // At the floor the picture is 35x22, so its last pixel is (362 + 34, 267 + 21) = (396, 288).
  EXPECT_EQ(At(362, 267), kPlaceholderTopLeft);
  EXPECT_EQ(At(361, 267), kFill);
  EXPECT_NE(At(362 + 34, 267 + 21), kFill);
  EXPECT_EQ(At(362 + 35, 267 + 21), kFill);
  EXPECT_EQ(At(362 + 34, 267 + 22), kFill);
}

struct SinglePixelCase {
  const char* name;
  int right;
  int32_t w0, h0;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in testing::Test a second
// time, because Paint already derives from it.
class SinglePixel : public Paint, public testing::WithParamInterface<SinglePixelCase> {};

TEST_P(SinglePixel, IsPutAtTheAreaCorner) {
  widget.right = GetParam().right;
  widget.source.width = GetParam().w0;
  widget.source.height = GetParam().h0;
  // The zoom must not enlarge the lone pixel, so its right and lower neighbours stay fill even at
  // 3.
  widget.zoom = 3;
  PaintPreviewWidget(widget);
  EXPECT_EQ(At(28, 52), kPlaceholderTopLeft);
  EXPECT_EQ(At(29, 52), kFill);
  EXPECT_EQ(At(28, 53), kFill);
}

INSTANTIATE_TEST_SUITE_P(Cases, SinglePixel,
                         testing::Values(SinglePixelCase{"no_nominal_size", 748, 0, 0},
                                         SinglePixelCase{"narrow_panel", 44, 960, 600}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Paint, ZoomOutResamplesToTheNominalAspect) {
  widget.zoom = 0.8;
  PaintPreviewWidget(widget);
  const RgbImage loaded = LoadPreviewImage(DemoSource(), 563);
  // 563 * 600 / 960 is 351.9, truncated to 351 on loading, while the layout draws 440 * 0.8 = 352
  // rows. That one-row difference is what forces the resampling.
  ASSERT_EQ(loaded.height, 351);
  for (int y = 0; y < 352; ++y)
    for (int x = 0; x < 563; ++x) {
      // The width already matches, so only rows are remapped: drawn rows 0 and 1 both read loaded
      // row 0, and drawn row 351 reads row 350.
      const uint8_t* p = &loaded.pixels[(size_t(y * 351 / 352) * 563 + x) * 3];
      ASSERT_EQ(At(98 + x, 102 + y), uint32_t(p[0] << 16 | p[1] << 8 | p[2])) << x << "," << y;
    }
  EXPECT_EQ(At(97, 102), kFill);
  EXPECT_EQ(At(98, 102 + 352), kFill);
}

TEST_F(Paint, FileWithAnotherAspectIsStretchedToTheNominalOne) {
  // The process id keeps test processes running at the same time from sharing a file.
  const std::string path = testing::TempDir() + std::to_string(getpid()) + "_preview_widget_quadrants.ppm";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  const unsigned char body[] = "P6 2 2 255\n\x10\x10\x10\x20\x20\x20\x30\x30\x30\x40\x40\x40";
  // The last byte of the array is the string literal's terminator and must not reach the file.
  std::fwrite(body, 1, sizeof(body) - 1, file);
  std::fclose(file);
  widget.source.path = path;
  PaintPreviewWidget(widget);
  std::remove(path.c_str());
  EXPECT_EQ(At(28, 58), 0x101010u);
  // Each of the four file pixels becomes a block of 352x220, so the colour changes at column 28 +
  // 352 and row 58 + 220.
  EXPECT_EQ(At(28 + 351, 58 + 219), 0x101010u);
  EXPECT_EQ(At(28 + 352, 58), 0x202020u);
  EXPECT_EQ(At(28, 58 + 220), 0x303030u);
  EXPECT_EQ(At(28 + 703, 58 + 439), 0x404040u);
  EXPECT_EQ(At(28 + 704, 58 + 439), kFill);
  EXPECT_EQ(At(28, 58 + 440), kFill);
}

TEST_F(Paint, UnreadableFileDrawsNoPicture) {
  const std::string path = testing::TempDir() + std::to_string(getpid()) + "_preview_widget_bad.ppm";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  // P3 is the text form of the format, which the loader does not take; the panel and status line
  // must still be painted.
  std::fputs("P3 2 2 255\n", file);
  std::fclose(file);
  widget.source.path = path;
  PaintPreviewWidget(widget);
  std::remove(path.c_str());
  EXPECT_EQ(At(28, 58), kFill);
  EXPECT_EQ(At(380, 280), kFill);
  EXPECT_TRUE(BoxHolds(28, 520, 330, 532, kStatus, 24));
}

// The plain rule for the picture: the whole picture loaded, resampled when
// its height is not the drawn one, and put at the layout's corner, clipped
// only by the drawable.
RgbImage PlainPicture(const PreviewWidget& widget, int64_t& x, int64_t& y) {
  const PictureLayout layout = LayoutPicture(widget.left, widget.top, widget.right, widget.bottom,
                                             widget.source.width, widget.source.height, widget.zoom);
  // Set before the first return, so the caller has a position even when the picture is empty.
  x = std::clamp<int64_t>(layout.x, INT32_MIN, INT32_MAX);
  y = std::clamp<int64_t>(layout.y, INT32_MIN, INT32_MAX);
  RgbImage picture = LoadPreviewImage(widget.source, layout.loadWidth);
  if (picture.width == 0 || !layout.zoomed || layout.drawHeight == picture.height || layout.drawHeight < 1)
    return picture;
  if (layout.drawWidth == 0) return {};
  return ResampleNearest(picture, layout.drawWidth, layout.drawHeight);
}

void WriteFile(const std::string& path, const std::string& contents) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  // A failed assertion returns from this function only, which is why it returns void; the caller
  // carries on.
  ASSERT_NE(out, nullptr);
  std::fwrite(contents.data(), 1, contents.size(), out);
  std::fclose(out);
}

// Paints and compares every pixel with the plain rule: the widget painted
// over an unreadable file, which draws all but the picture, with the plain
// rule's picture laid over that.
class PaintAgainstPlainRule : public Paint {
 protected:
  void SetUp() override {
    // The base has to run first because it assigns set, and would put back the style that the next
    // line removes.
    Paint::SetUp();
    set.styles.clear();  // no text over the picture
    WriteFile(unreadable, "P3 1 1 255\n");
  }
  void TearDown() override {
    std::remove(unreadable.c_str());
    Paint::TearDown();
  }

  void PaintAndCompare(const ImageSource& source, const std::string& what) {
    const size_t count = size_t(root->width) * root->height;
    widget.source = source;
    // First pass: with no readable picture the paint yields just the panel, which becomes the
    // background of the expected image.
    widget.source.path = unreadable;
    std::fill_n(root->pixels, count, kUntouched);
    PaintPreviewWidget(widget);
    std::vector<uint32_t> expected(root->pixels, root->pixels + count);
    int64_t x = 0, y = 0;
    widget.source = source;
    const RgbImage picture = PlainPicture(widget, x, y);
    for (int64_t r = 0; r < picture.height; ++r) {
      for (int64_t c = 0; c < picture.width; ++c) {
        // Positions are 64-bit, so a corner near INT32_MAX plus a column cannot wrap before this
        // clip test.
        if (x + c < 0 || y + r < 0 || x + c >= root->width || y + r >= root->height) continue;
        const uint8_t* p = &picture.pixels[size_t(r * picture.width + c) * 3];
        expected[size_t(y + r) * root->width + size_t(x + c)] = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
      }
    }
    // Starts the real paint from the same marker as the first pass, so pixels outside the widget
    // agree in both.
    std::fill_n(root->pixels, count, kUntouched);
    PaintPreviewWidget(widget);
    for (size_t i = 0; i < count; ++i)
      ASSERT_EQ(root->pixels[i] & 0xFFFFFF, expected[i])
          << what << " zoom " << widget.zoom << " at " << i % root->width << "," << i / root->width;
  }

  const std::string unreadable = testing::TempDir() + std::to_string(getpid()) + "_preview_widget_none.ppm";
};

// Zooms from the floor to 8 and panels placed partly off the drawable, over
// placeholders and a file: the widget makes only the visible part, and every
// pixel is the one the plain rule puts there.
TEST_F(PaintAgainstPlainRule, GeneratedZoomsAndPlaces) {
  const std::string file = testing::TempDir() + std::to_string(getpid()) + "_preview_widget_file.ppm";
  WriteFile(file, std::string("P6 3 5 255\n") + std::string(45, 'a'));
  std::mt19937 random(20261224);
  const double zooms[] = {1.0, 8.0, 0.8, 0.1, 1.25, 1.5625, 0.64, 0.05};
  for (int round = 0; round < 20; ++round) {
    // The first eight rounds take the listed zooms; later ones range from 0.05 to 0.05 + 999 / 125
    // = 8.042.
    widget.zoom = round < 8 ? zooms[round] : 0.05 + double(random() % 1000) / 125.0;
    widget.left = int(random() % 800) - 400;
    widget.top = int(random() % 600) - 300;
    // Widths run from 20 to 719. A width of 32 or less leaves no picture area, so the one-pixel
    // layout can occur here too.
    widget.right = widget.left + 20 + int(random() % 700);
    widget.bottom = widget.top + 60 + int(random() % 500);
    // Rounds 4, 9, 14 and 19 use the file. Braced initialisers are evaluated left to right, so the
    // random draws reach the same fields on any compiler.
    const ImageSource source{"photo-003.jpg", round % 5 == 4 ? file : "", int32_t(random() % 1200),
                             int32_t(random() % 900), int32_t(random())};
    PaintAndCompare(source, "round " + std::to_string(round));
  }
  std::remove(file.c_str());
}

// A placeholder's view painted again is put from the words kept of it. Each
// view is painted three times running, then a view that differs from it in
// one thing only, three times too, and the first again: the seed; the
// nominal size, for a picture one row taller drawn at the same size, and for
// the same picture drawn a row taller past the drawable's bottom; the zoom,
// also for a picture one column wider past the drawable's right edge; or the
// part the drawable cuts off on each side. A named file that is
// missing shows the placeholder, and the file, of the placeholder's size,
// once it appears.
TEST_F(PaintAgainstPlainRule, RepeatedViewsAndTheirNeighbours) {
  struct View {
    int left, top;
    double zoom;
    ImageSource source;
  };
  const ImageSource demo = DemoSource();
  auto tall = [](int height) { return ImageSource{"photo-003.jpg", "", 960, height, 4}; };
  const int right = int(root->width) - 300, bottom = int(root->height) - 200;
  // At zoom 0.8 the load width is 563. Nominal heights 504 and 505 load 295 and 296 rows (295.6
  // and 296.2 truncated), whereas 500 and 501 both load 293. Altering these heights can make a
  // pair stop differing in the one intended thing.
  const std::pair<View, View> neighbours[] = {
      {{12, 12, 1.0, demo}, {12, 12, 1.0, ImageSource{"photo-003.jpg", "", 960, 600, 5}}},
      {{12, 12, 0.8, tall(504)}, {12, 12, 0.8, tall(505)}},
      {{12, int(root->height) - 150, 0.8, tall(500)}, {12, int(root->height) - 150, 0.8, tall(501)}},
      {{12, 12, 1.0, demo}, {12, 12, 8.0, demo}},
      {{int(root->width) - 400, 12, 0.416, demo}, {int(root->width) - 400, 12, 0.417, demo}},
      {{-300, 12, 1.0, demo}, {-301, 12, 1.0, demo}},
      {{right, 12, 1.0, demo}, {right - 1, 12, 1.0, demo}},
      {{12, -200, 1.25, demo}, {12, -201, 1.25, demo}},
      {{12, bottom, 1.0, demo}, {12, bottom - 1, 1.0, demo}},
  };
  for (const auto& [first, second] : neighbours) {
    for (const View* view : {&first, &second, &first}) {
      widget.left = view->left;
      widget.top = view->top;
      // Keeps the fixture's panel size of 736x536, so the picture area stays 704x452 wherever the
      // view is placed.
      widget.right = view->left + 736;
      widget.bottom = view->top + 536;
      widget.zoom = view->zoom;
      for (int again = 0; again < 3; ++again)
        PaintAndCompare(view->source, "view at " + std::to_string(view->left) + "," + std::to_string(view->top) +
                                          " of " + std::to_string(view->source.height) + " rows, seed " +
                                          std::to_string(view->source.seed));
    }
  }
  const std::string late = testing::TempDir() + std::to_string(getpid()) + "_preview_widget_late.ppm";
  std::remove(late.c_str());
  const ImageSource named{"photo-003.jpg", late, 960, 600, 4};
  // Rebuilt whole because the loop above left its last position and zoom in the widget.
  widget = PreviewWidget{display, 0, 1, DefaultGC(display, 0), &set, 12, 12, 748, 548, true, named, 1.0};
  for (int again = 0; again < 3; ++again) PaintAndCompare(named, "the missing file");
  // 8x5 has the same aspect as 960x600, so the file is drawn at exactly the placeholder's size and
  // only the pixels can tell them apart.
  WriteFile(late, std::string("P6 8 5 255\n") + std::string(120, 'z'));
  PaintAndCompare(named, "the file that appeared");
  std::remove(late.c_str());
}

// The panel's fill may leave out the part the picture is put on; nothing
// of what lay beneath may show through anywhere the widget paints over.
// Painted over two different noises, every pixel of the widget's cover comes
// out the same, at zooms from the floor to 8 and with the panel partly off
// the drawable.
TEST_F(Paint, NothingBeneathShowsThroughThePanelOrThePicture) {
  std::mt19937 random(18);
  const size_t count = size_t(root->width) * root->height;
  for (int round = 0; round < 24; ++round) {
    widget.zoom = round < 4 ? std::vector<double>{1.0, 8.0, 0.8, 0.1}[size_t(round)]
                            : 0.05 + double(random() % 1000) / 125.0;
    // The first four rounds keep the fixture's position, so the named zooms are tried on a fully
    // visible panel.
    if (round >= 4) {
      widget.left = int(random() % 800) - 400;
      widget.top = int(random() % 600) - 300;
      widget.right = widget.left + 20 + int(random() % 700);
      widget.bottom = widget.top + 60 + int(random() % 500);
    }
    XRectangle cover[3];
    const int covered = PreviewWidgetCover(widget, cover);
    std::vector<uint32_t> seen[2];
    for (std::vector<uint32_t>& pixels : seen) {
      // The generator runs on between the two passes, so the second noise differs from the first
      // while the widget stays the same.
      for (size_t i = 0; i < count; ++i) root->pixels[i] = random() & 0xFFFFFF;
      PaintPreviewWidget(widget);
      for (int c = 0; c < covered; ++c)
        for (int y = std::max(0, int(cover[c].y)); y < std::min(int(root->height), cover[c].y + cover[c].height); ++y)
          for (int x = std::max(0, int(cover[c].x)); x < std::min(int(root->width), cover[c].x + cover[c].width); ++x)
            pixels.push_back(At(x, y));
    }
    ASSERT_EQ(seen[0], seen[1]) << "round " << round << " zoom " << widget.zoom;
  }
}

}  // namespace

