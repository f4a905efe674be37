// GoogleTest first: the X headers define None, which its templates use.
#include <gtest/gtest.h>

#include "X11/Xlib.h"
#include "X11/Xutil.h"

namespace {

TEST(ContextManager, DataIsFiledByResourceAndContext) {
  Display* display = XOpenDisplay(nullptr);
  const XContext first = XUniqueContext(), second = XUniqueContext();
  EXPECT_NE(first, second);
  // The same string gives the same context each time, unlike XUniqueContext.
  EXPECT_EQ(XStringToContext("window data"), XStringToContext("window data"));

  char a = 'a', b = 'b';
  XPointer found = nullptr;
  EXPECT_EQ(XFindContext(display, 5, first, &found), XCNOENT);
  EXPECT_EQ(XSaveContext(display, 5, first, &a), XCSUCCESS);
  // Same resource, other context: the pair is the key, so this does not overwrite the first entry.
  EXPECT_EQ(XSaveContext(display, 5, second, &b), XCSUCCESS);
  EXPECT_EQ(XFindContext(display, 5, first, &found), XCSUCCESS);
  EXPECT_EQ(found, &a);
  EXPECT_EQ(XFindContext(display, 5, second, &found), XCSUCCESS);
  EXPECT_EQ(found, &b);
  EXPECT_EQ(XFindContext(display, 6, first, &found), XCNOENT);

  // Saving under an existing key replaces the pointer and adds no second entry, which is why one
  // delete below is enough and the next reports XCNOENT.
  EXPECT_EQ(XSaveContext(display, 5, first, &b), XCSUCCESS);
  EXPECT_EQ(XFindContext(display, 5, first, &found), XCSUCCESS);
  EXPECT_EQ(found, &b);
  EXPECT_EQ(XDeleteContext(display, 5, first), XCSUCCESS);
  EXPECT_EQ(XDeleteContext(display, 5, first), XCNOENT);
  EXPECT_EQ(XFindContext(display, 5, first, &found), XCNOENT);
  EXPECT_EQ(XSaveContext(nullptr, 5, first, &a), XCNOENT);

  // The table goes with the display.
  XCloseDisplay(display);
  display = XOpenDisplay(nullptr);
  // The entry under second was never deleted, so only the close can have removed it.
  EXPECT_EQ(XFindContext(display, 5, second, &found), XCNOENT);
  XCloseDisplay(display);
}

}  // namespace
