#include <gtest/gtest.h>

#include "X11/Xlib.h"
#include "display/display.h"

TEST(Display, OpensOnceWithRootAsOne) {
  Display* a = XOpenDisplay(nullptr);
  Display* b = XOpenDisplay(nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(RootWindow(a, 0), 1u);
  XCloseDisplay(a);
}
