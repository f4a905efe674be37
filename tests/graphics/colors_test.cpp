// XAllocColor, XQueryColor and XAllocNamedColor on the true-colour display.
#include <gtest/gtest.h>

#include <initializer_list>

#include "X11/Xlib.h"

namespace {

XColor Color(uint32_t pixel, unsigned short red, unsigned short green, unsigned short blue, char flags = 0) {
  XColor color{};
  color.pixel = pixel;
  color.red = red;
  color.green = green;
  color.blue = blue;
  color.flags = flags;
  color.pad = 0x5A;
  return color;
}

TEST(Colors, AllocColorTakesTheUpperByteOfEachIntensity) {
  struct Case {
    unsigned short red, green, blue;
    uint32_t pixel;
  } cases[] = {{0x1234, 0x3400, 0x56FF, 0x123456}, {0xFFFF, 0, 0x8080, 0xFF0080}, {0, 0, 0, 0}, {0x00FF, 0x00FF, 0x00FF, 0}};
  for (const Case& c : cases) {
    XColor color = Color(0xDEADBEEF, c.red, c.green, c.blue, 3);
    ASSERT_EQ(XAllocColor(nullptr, 99, &color), 1);
    EXPECT_EQ(color.pixel, c.pixel);
    EXPECT_EQ(color.red, c.red);
    EXPECT_EQ(color.green, c.green);
    EXPECT_EQ(color.blue, c.blue);
    EXPECT_EQ(color.flags, 3);
  }
  EXPECT_EQ(XAllocColor(nullptr, 1, nullptr), 0);
}

TEST(Colors, QueryColorSpreadsEachComponent) {
  XColor color = Color(0xAAFF8000, 1, 2, 3, 7);
  ASSERT_EQ(XQueryColor(nullptr, 1, &color), 1);
  EXPECT_EQ(color.red, 65535);
  EXPECT_EQ(color.green, 32896);
  EXPECT_EQ(color.blue, 0);
  EXPECT_EQ(color.pixel, 0xAAFF8000u);
  EXPECT_EQ(color.flags, 7);
  EXPECT_EQ(color.pad, 0x5A);
  EXPECT_EQ(XQueryColor(nullptr, 1, nullptr), 0);
}

TEST(Colors, NamedColorsFromTheTable) {
  struct Case {
    const char* name;
    uint32_t rgb;
  } cases[] = {{"black", 0x000000},  {"white", 0xFFFFFF},   {"red", 0xFF0000},    {"green", 0x00FF00},
               {"blue", 0x0000FF},   {"yellow", 0xFFFF00},  {"cyan", 0x00FFFF},   {"magenta", 0xFF00FF},
               {"gray", 0x808080},   {"grey", 0x808080},    {"orange", 0xFFA500}, {"purple", 0x800080}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XColor screen = Color(1, 1, 1, 1, 5), exact = Color(2, 2, 2, 2, 6);
    ASSERT_EQ(XAllocNamedColor(nullptr, 1, c.name, &screen, &exact), 1);
    for (const XColor* color : {&screen, &exact}) {
      EXPECT_EQ(color->pixel, c.rgb);
      EXPECT_EQ(color->red, ((c.rgb >> 16) & 0xFF) * 257);
      EXPECT_EQ(color->green, ((c.rgb >> 8) & 0xFF) * 257);
      EXPECT_EQ(color->blue, (c.rgb & 0xFF) * 257);
      EXPECT_EQ(color->pad, 0x5A);
    }
    EXPECT_EQ(screen.flags, 5);
    EXPECT_EQ(exact.flags, 6);
  }
  XColor orange{};
  ASSERT_EQ(XAllocNamedColor(nullptr, 1, "orange", &orange, nullptr), 1);
  EXPECT_EQ(orange.green, 42405);
}

TEST(Colors, UnknownNamesZeroBothRecords) {
  for (const char* name : std::initializer_list<const char*>{"Orange", "light gray", "", " red", nullptr}) {
    SCOPED_TRACE(name ? name : "(null)");
    XColor screen = Color(9, 9, 9, 9, 4), exact = Color(9, 9, 9, 9, 4);
    EXPECT_EQ(XAllocNamedColor(nullptr, 1, name, &screen, &exact), 0);
    for (const XColor* color : {&screen, &exact}) {
      EXPECT_EQ(color->pixel, 0u);
      EXPECT_EQ(color->red, 0);
      EXPECT_EQ(color->green, 0);
      EXPECT_EQ(color->blue, 0);
      EXPECT_EQ(color->flags, 4);
    }
  }
  EXPECT_EQ(XAllocNamedColor(nullptr, 1, "red", nullptr, nullptr), 1);
}

}  // namespace
