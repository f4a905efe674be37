// LoadFontCached: one font per (display, name), never a freed one.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/environment.h"
#include "X11/Xlib.h"
#include "tavrin/colors.h"
#include "tavrin/fonts.h"
#include "toolkit/cache_fixture.h"

namespace {

using cache_tests::OtherDisplay;
using FontCache = cache_tests::CacheTest;

TEST_F(FontCache, SameNameSameDisplaySameFont) {
  XFontStruct* first = LoadFontCached(display_, "fixed");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(LoadFontCached(display_, "fixed"), first);
  // One load only: the next font made takes the very next id.
  XFontStruct* probe = XLoadQueryFont(display_, "fixed");
  EXPECT_EQ(probe->fid, first->fid + 1);
  XFreeFont(display_, probe);
}

TEST_F(FontCache, KeysAreCaseSensitiveAndPerDisplay) {
  XFontStruct* lower = LoadFontCached(display_, "fixed");
  XFontStruct* upper = LoadFontCached(display_, "Fixed");
  XFontStruct* elsewhere = LoadFontCached(OtherDisplay(), "fixed");
  ASSERT_NE(lower, nullptr);
  ASSERT_NE(upper, nullptr);
  ASSERT_NE(elsewhere, nullptr);
  EXPECT_NE(lower, upper);
  EXPECT_NE(lower, elsewhere);
  // Equal widths suggest both spellings reach the same face, so the differing pointers above come
  // from the cache key and not from a different font.
  EXPECT_EQ(lower->max_bounds.width, upper->max_bounds.width);
  // Asked again after loads on both displays, the second display's entry must still be there.
  EXPECT_EQ(LoadFontCached(OtherDisplay(), "fixed"), elsewhere);
}

TEST_F(FontCache, EmptyNameLoadsNothing) {
  EXPECT_EQ(LoadFontCached(display_, ""), nullptr);
  EXPECT_EQ(LoadFontCached(display_, std::string_view()), nullptr);
}

TEST_F(FontCache, FreedFontIsNeverHandedOut) {
  XFontStruct* font = LoadFontCached(display_, "-misc-fixed-bold-r-normal--13-*");
  ASSERT_NE(font, nullptr);
  // The id is copied out first because XFreeFont releases the structure that holds it.
  Font freed = font->fid;
  XFreeFont(display_, font);
  XFontStruct* again = LoadFontCached(display_, "-misc-fixed-bold-r-normal--13-*");
  ASSERT_NE(again, nullptr);
  // Ids are compared, not pointers, since the allocator may place the new structure at the freed
  // one's address.
  EXPECT_GT(again->fid, freed);
  EXPECT_EQ(LoadFontCached(display_, "-misc-fixed-bold-r-normal--13-*"), again);
}

TEST_F(FontCache, FontsOfAClosedDisplayAreNeverHandedOut) {
  XFontStruct* font = LoadFontCached(display_, "helvetica");
  ASSERT_NE(font, nullptr);
  Font closed = font->fid;
  XCloseDisplay(display_);
  // The new Display may land at the closed one's address, so a cache that compared only the
  // pointer and name could return the dead font.
  display_ = XOpenDisplay(nullptr);
  XFontStruct* again = LoadFontCached(display_, "helvetica");
  ASSERT_NE(again, nullptr);
  EXPECT_GT(again->fid, closed);
}

// An empty name leaves the switch unread; set afterwards to "1", it turns
// the cache off, and two loads are two fonts with consecutive ids.
[[noreturn]] void LoadTwiceAfterAnEmptyName() {
  unsetenv("TAVRIN_NO_CACHE");
  Display* display = XOpenDisplay(nullptr);
  if (LoadFontCached(display, "")) std::exit(1);
  setenv("TAVRIN_NO_CACHE", "1", 1);
  XFontStruct* a = LoadFontCached(display, "fixed");
  XFontStruct* b = LoadFontCached(display, "fixed");
  // Both pointers are tested before either id is read. Exit code 2 means a failure here, 1 that
  // the empty name produced a font.
  std::exit(a && b && a != b && b->fid == a->fid + 1 && CachesDisabled() ? 0 : 2);
}

TEST(FontCacheDeathTest, CachingOffLoadsEveryTime) {
  // The threadsafe style re-executes the test binary for the child, so a switch already decided by
  // earlier tests in this process does not carry over.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(LoadTwiceAfterAnEmptyName(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
