// A display opened for each cache test, and stand-ins for other displays:
// the toolkit's caches compare display addresses only.
#pragma once

#include <gtest/gtest.h>

#include "X11/Xlib.h"
#include "tavrin/colors.h"

namespace cache_tests {

inline Display* OtherDisplay(int which = 0) {
  alignas(64) static char records[8][64];
  return reinterpret_cast<Display*>(records[which]);
}

class CacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (CachesDisabled()) GTEST_SKIP() << "TAVRIN_NO_CACHE switches the cache off";
    display_ = XOpenDisplay(nullptr);
  }
  void TearDown() override {
    if (display_) XCloseDisplay(display_);
  }
  Display* display_ = nullptr;
};

}  // namespace cache_tests
