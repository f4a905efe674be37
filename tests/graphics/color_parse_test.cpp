// XParseColor and XLookupColor over the colour-name database and the
// numeric forms, their answers to malformed colour strings, and the
// colormap calls of the true-colour display.
#include <gtest/gtest.h>

#include <string>

#include "X11/Xlib.h"

namespace {

constexpr char kUntouched = 0x55;

XColor Blank() {
  XColor color{};
  color.pixel = 0xCAFE;
  color.red = color.green = color.blue = 0x1111;
  color.flags = kUntouched;
  color.pad = kUntouched;
  return color;
}

struct Expected {
  unsigned short red, green, blue;
};

void ExpectColor(const XColor& color, Expected expected) {
  EXPECT_EQ(color.red, expected.red);
  EXPECT_EQ(color.green, expected.green);
  EXPECT_EQ(color.blue, expected.blue);
  EXPECT_EQ(color.flags, DoRed | DoGreen | DoBlue);
  EXPECT_EQ(color.pixel, 0xCAFEu);
  EXPECT_EQ(color.pad, kUntouched);
}

constexpr Expected Rgb8(uint32_t rgb) {
  return {static_cast<unsigned short>((rgb >> 16 & 0xFF) * 257), static_cast<unsigned short>((rgb >> 8 & 0xFF) * 257),
          static_cast<unsigned short>((rgb & 0xFF) * 257)};
}

struct ColorCase {
  const char* text;
  Expected exact;
};

const ColorCase kNames[] = {
    {"red", Rgb8(0xFF0000)},
    {"gray", Rgb8(0xBEBEBE)},  // the database's gray, not XAllocNamedColor's
    {"Grey", Rgb8(0xBEBEBE)},
    {"AliceBlue", Rgb8(0xF0F8FF)},
    {"alice blue", Rgb8(0xF0F8FF)},
    {"  ALICE   bLuE ", Rgb8(0xF0F8FF)},
    {"light goldenrod yellow", Rgb8(0xFAFAD2)},
    {"DarkSlateGrey", Rgb8(0x2F4F4F)},
    {"DarkSlateGray4", Rgb8(0x528B8B)},
    {"SlateGray1", Rgb8(0xC6E2FF)},
    {"LightGrey", Rgb8(0xD3D3D3)},
    {"navy blue", Rgb8(0x000080)},
    {"snow4", Rgb8(0x8B8989)},
    {"HotPink3", Rgb8(0xCD6090)},
    {"thistle1", Rgb8(0xFFE1FF)},
    {"yellow green", Rgb8(0x9ACD32)},
    {"gray0", Rgb8(0x000000)},
    {"grey1", Rgb8(0x030303)},
    {"gray50", Rgb8(0x7F7F7F)},
    {"GREY 90", Rgb8(0xE5E5E5)},
    {"gray100", Rgb8(0xFFFFFF)},
    {"rebecca purple", Rgb8(0x663399)},
    {"WebGreen", Rgb8(0x008000)},
    {"x11 maroon", Rgb8(0xB03060)},
    {"dark grey", Rgb8(0xA9A9A9)},
};

const ColorCase kNumbers[] = {
    {"#3a7", {0x3000, 0xA000, 0x7000}},
    {"#FF8000", {0xFF00, 0x8000, 0x0000}},
    {"#123456789", {0x1230, 0x4560, 0x7890}},
    {"#0123456789aB", {0x0123, 0x4567, 0x89AB}},
    {"rgb:f/80/123", {0xFFFF, 0x8080, 4657}},
    {"RGB:ffff/0/8", {0xFFFF, 0, 0x8888}},
    {"rgb:0/00/000", {0, 0, 0}},
    {"rgbi:1/0.5/0", {65535, 32768, 0}},
    {"RGBi:0.25/1.0/0e0", {16384, 65535, 0}},
    {"rgbi:+1/.5/-0", {65535, 32768, 0}},
    {"rgbi:5E-1/1./+2.5e-1", {32768, 65535, 16384}},
};

template <size_t N>
void ExpectEachParses(const ColorCase (&cases)[N]) {
  for (const ColorCase& c : cases) {
    SCOPED_TRACE(c.text);
    XColor exact = Blank();
    ASSERT_EQ(XParseColor(nullptr, 1, c.text, &exact), 1);
    ExpectColor(exact, c.exact);
  }
}

TEST(ParseColor, NamesFromTheDatabase) { ExpectEachParses(kNames); }

TEST(ParseColor, NumericForms) { ExpectEachParses(kNumbers); }

TEST(ParseColor, GrayRampRunsFromBlackToWhiteInBothSpellings) {
  unsigned short previous = 0;
  for (int level = 0; level <= 100; ++level) {
    SCOPED_TRACE(level);
    XColor gray = Blank(), grey = Blank();
    ASSERT_EQ(XParseColor(nullptr, 1, ("gray" + std::to_string(level)).c_str(), &gray), 1);
    ASSERT_EQ(XParseColor(nullptr, 1, ("grey" + std::to_string(level)).c_str(), &grey), 1);
    EXPECT_EQ(gray.red, grey.red);
    EXPECT_EQ(gray.red, gray.green);
    EXPECT_EQ(gray.red, gray.blue);
    // Each percent is two or three steps of 255.
    if (level > 0) {
      EXPECT_GE(gray.red - previous, 2 * 257);
      EXPECT_LE(gray.red - previous, 3 * 257);
    }
    previous = gray.red;
  }
  EXPECT_EQ(previous, 65535);
}

const char* const kMalformed[] = {
    nullptr, "", " ", "#", "#12", "#1234", "#12345g", "#1234567890abc", " #ff0000", "#ff0000 ", "# fff", "rgb:",
    "rgb:1/2", "rgb:1/2/3/4", "rgb:12345/0/0", "rgb:/0/0", "rgb:g/0/0", "rgb:1//2", "rgb 1/2/3", "rgb\x1a" "1/2/3",
    "rgbi:1.1/0/0", "rgbi:-0.1/0/0", "rgbi:a/0/0", "rgbi:0.5/0.5/", "rgbi:nan/0/0", "rgbi:0.5 /0/0", "rgbi:+-0/0/0",
    "rgbi:++1/0/0", "rgbi:+/0/0", "rgbi:inf/0/0", "rgbi:0x1/0/0", "CIEXYZ:0.3/0.3/0.3", "nosuchcolour", "redd",
    "slategrey1", "dark slate grey 4", "gray101", "gray05", "grey-1", "gray 1 0 0 0", "red\x01", "\xff\xfe",
    "aliceblueeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee",
};

TEST(ParseColor, MalformedStringsFailAndWriteNothing) {
  for (const char* text : kMalformed) {
    SCOPED_TRACE(text ? text : "(null)");
    XColor exact = Blank(), screen = Blank();
    EXPECT_EQ(XParseColor(nullptr, 1, text, &exact), 0);
    EXPECT_EQ(XLookupColor(nullptr, 1, text, &exact, &screen), 0);
    for (const XColor* color : {&exact, &screen}) {
      EXPECT_EQ(color->red, 0x1111);
      EXPECT_EQ(color->flags, kUntouched);
    }
  }
  EXPECT_EQ(XParseColor(nullptr, 1, "red", nullptr), 0);
  std::string huge(100000, 'a');
  XColor exact = Blank();
  EXPECT_EQ(XParseColor(nullptr, 1, huge.c_str(), &exact), 0);
}

TEST(LookupColor, ScreenColourIsWhatThe24BitVisualShows) {
  XColor exact = Blank(), screen = Blank();
  ASSERT_EQ(XLookupColor(nullptr, 1, "#123456789abc", &exact, &screen), 1);
  ExpectColor(exact, {0x1234, 0x5678, 0x9ABC});
  ExpectColor(screen, {0x12 * 257, 0x56 * 257, 0x9A * 257});
  ASSERT_EQ(XLookupColor(nullptr, 1, "Light Sea Green", &exact, &screen), 1);
  ExpectColor(exact, Rgb8(0x20B2AA));
  ExpectColor(screen, Rgb8(0x20B2AA));
  EXPECT_EQ(XLookupColor(nullptr, 1, "orange", nullptr, nullptr), 1);
}

TEST(LookupColor, ParsedColourAllocatesToItsPixel) {
  XColor color = Blank();
  ASSERT_EQ(XParseColor(nullptr, 1, "DodgerBlue3", &color), 1);
  ASSERT_EQ(XAllocColor(nullptr, 1, &color), 1);
  EXPECT_EQ(color.pixel, 0x1874CDu);
}

TEST(Colormaps, TrueColourAnswers) {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  Visual* visual = DefaultVisual(display, 0);
  Colormap first = XCreateColormap(display, RootWindow(display, 0), visual, AllocNone);
  Colormap second = XCreateColormap(display, RootWindow(display, 0), visual, AllocNone);
  EXPECT_NE(first, 0u);
  EXPECT_NE(first, DefaultColormap(display, 0));
  EXPECT_NE(first, second);
  EXPECT_EQ(XCreateColormap(display, RootWindow(display, 0), visual, AllocAll), 0u);
  EXPECT_EQ(XCreateColormap(display, RootWindow(display, 0), visual, 7), 0u);
  Colormap copy = XCopyColormapAndFree(display, first);
  EXPECT_NE(copy, 0u);
  EXPECT_NE(copy, second);

  uint32_t masks[2] = {7, 7}, pixels[3] = {7, 7, 7};
  EXPECT_EQ(XAllocColorCells(display, first, False, masks, 2, pixels, 3), 0);
  EXPECT_EQ(XAllocColorPlanes(display, first, False, pixels, 1, 1, 1, 1, &masks[0], &masks[1], &pixels[2]), 0);
  EXPECT_EQ(masks[0], 7u);
  EXPECT_EQ(pixels[0], 7u);

  XColor stored = Blank();
  stored.pixel = 0x102030;
  stored.red = 0xFFFF;
  EXPECT_EQ(XStoreColor(display, first, &stored), 0);
  EXPECT_EQ(XStoreColors(display, first, &stored, 1), 0);
  EXPECT_EQ(XStoreNamedColor(display, first, "red", 0x102030, DoRed), 0);

  XColor queried[2] = {Blank(), Blank()};
  queried[0].pixel = 0x102030;
  queried[1].pixel = 0xFF00FF;
  EXPECT_EQ(XQueryColors(display, first, queried, 2), 1);
  EXPECT_EQ(queried[0].red, 0x10 * 257);
  EXPECT_EQ(queried[0].blue, 0x30 * 257);
  EXPECT_EQ(queried[1].green, 0);
  EXPECT_EQ(XQueryColors(display, first, nullptr, 1), 0);
  EXPECT_EQ(XQueryColors(display, first, nullptr, 0), 1);

  int installed = 0;
  Colormap* list = XListInstalledColormaps(display, RootWindow(display, 0), &installed);
  ASSERT_EQ(installed, 1);
  EXPECT_EQ(list[0], DefaultColormap(display, 0));
  XFree(list);

  EXPECT_EQ(XFreeColors(display, first, pixels, 3, 0), 1);
  EXPECT_EQ(XInstallColormap(display, second), 1);
  EXPECT_EQ(XUninstallColormap(display, second), 1);
  EXPECT_EQ(XFreeColormap(display, second), 1);
  EXPECT_EQ(XFreeColormap(display, copy), 1);
  XCloseDisplay(display);
}

}  // namespace
