// AllocRgbPixel's cache in front of XAllocColor, and the TAVRIN_NO_CACHE
// switch that both toolkit caches obey. The switch is read once per
// process, so its cases run in fresh processes (threadsafe death tests).
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/environment.h"
#include "X11/Xlib.h"
#include "tavrin/colors.h"
#include "toolkit/cache_fixture.h"

namespace {

using cache_tests::OtherDisplay;
using ColorCache = cache_tests::CacheTest;

TEST_F(ColorCache, SecondRequestIsAHitThatCallsNothing) {
  uint32_t first = AllocRgbPixel(display_, 0, 18, 52, 86);
  ColorCacheCounts before = ColorCacheCountsNow();
  EXPECT_EQ(first, 0x123456u);
  EXPECT_EQ(AllocRgbPixel(display_, 0, 18, 52, 86), 0x123456u);
  // Only the low 8 bits of each component count: 274 is 18.
  EXPECT_EQ(AllocRgbPixel(display_, 0, 274, 52 + 256, 86 - 512), 0x123456u);
  ColorCacheCounts after = ColorCacheCountsNow();
  EXPECT_EQ(after.allocations, before.allocations);
  EXPECT_EQ(after.entries, before.entries);
}

TEST_F(ColorCache, DisplaysAndScreensNeverShareAnEntry) {
  Display* a = OtherDisplay(0);
  Display* b = OtherDisplay(1);
  AllocRgbPixel(a, 0, 1, 2, 3);
  ColorCacheCounts before = ColorCacheCountsNow();
  struct Request {
    Display* display;
    int screen;
  } requests[] = {{a, 1}, {b, 0}, {b, 1}, {a, -7}};
  for (const Request& r : requests) EXPECT_EQ(AllocRgbPixel(r.display, r.screen, 1, 2, 3), 0x010203u);
  ColorCacheCounts after = ColorCacheCountsNow();
  EXPECT_EQ(after.allocations - before.allocations, 4u);
  // Unless the table was emptied on the way, each one took a slot.
  if (after.entries > before.entries) {
    EXPECT_EQ(after.entries - before.entries, 4);
  }
  for (const Request& r : requests) AllocRgbPixel(r.display, r.screen, 1, 2, 3);
  EXPECT_EQ(ColorCacheCountsNow().allocations, after.allocations);
}

TEST_F(ColorCache, QueryColorGivesBackTheSpreadComponents) {
  for (int c : {0, 1, 127, 128, 255}) {
    XColor color{};
    color.pixel = AllocRgbPixel(display_, 0, c, 255 - c, c / 2);
    ASSERT_EQ(XQueryColor(display_, DefaultColormap(display_, 0), &color), 1);
    EXPECT_EQ(color.red, c * 257);
    EXPECT_EQ(color.green, (255 - c) * 257);
    EXPECT_EQ(color.blue, (c / 2) * 257);
  }
}

TEST_F(ColorCache, TableEmptiesWholeAfter1537Entries) {
  Display* display = OtherDisplay(2);
  auto request = [display](int i) { return AllocRgbPixel(display, 0, i >> 16, i >> 8, i); };
  // Run up to the next whole clear: the colour that causes it is then the
  // only entry.
  int next = 0;
  for (;; ++next) {
    ASSERT_LT(next, 1540);
    int32_t before = ColorCacheCountsNow().entries;
    request(next);
    if (before > 0 && ColorCacheCountsNow().entries == 1) break;
  }
  const int first = next++;
  for (int i = 0; i < 1536; ++i) request(next++);
  ASSERT_EQ(ColorCacheCountsNow().entries, 1537);
  uint64_t allocations = ColorCacheCountsNow().allocations;
  request(first);
  EXPECT_EQ(ColorCacheCountsNow().allocations, allocations) << "still cached";
  EXPECT_EQ(request(next), uint32_t(next));
  EXPECT_EQ(ColorCacheCountsNow().entries, 1);
  allocations = ColorCacheCountsNow().allocations;
  request(next);
  EXPECT_EQ(ColorCacheCountsNow().allocations, allocations) << "the newest colour is the entry";
  request(first);
  EXPECT_EQ(ColorCacheCountsNow().allocations, allocations + 1) << "older colours miss again";
}

// Decides the switch with `value` in the environment, then changes the
// environment and asks again; exits with 2 * first answer + second answer.
[[noreturn]] void ReadSwitchTwice(const char* value) {
  if (value)
    setenv("TAVRIN_NO_CACHE", value, 1);
  else
    unsetenv("TAVRIN_NO_CACHE");
  bool first = CachesDisabled();
  setenv("TAVRIN_NO_CACHE", first ? "0" : "1", 1);
  bool second = CachesDisabled();
  std::exit(2 * first + second);
}

TEST(CacheSwitchDeathTest, ReadOnceWithItsExactValues) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* value;
    bool off;
  } cases[] = {{"1", true},     {"on", true},   {nullptr, false}, {"", false},   {"0", false},
               {"ON", false},   {"true", false}, {"1x", false},   {" 1", false}, {"on ", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    EXPECT_EXIT(ReadSwitchTwice(c.value), ::testing::ExitedWithCode(c.off ? 3 : 0), "");
  }
}

// With the caches off every request allocates and nothing is stored.
[[noreturn]] void AllocateUncached() {
  setenv("TAVRIN_NO_CACHE", "1", 1);
  ColorCacheCounts before = ColorCacheCountsNow();
  for (int i = 0; i < 3; ++i) AllocRgbPixel(OtherDisplay(3), 0, 9, 8, 7);
  ColorCacheCounts after = ColorCacheCountsNow();
  bool ok = after.allocations - before.allocations == 3 && after.entries == 0 && before.entries == 0;
  std::exit(ok ? 0 : 1);
}

TEST(CacheSwitchDeathTest, OffMeansEveryCallAllocates) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(AllocateUncached(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
