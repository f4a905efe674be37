// Window calls of the library against a real X server: what the server
// shows of hints, titles and child windows, and what the program hears when
// another client moves its window.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "x11/x_server.h"

// Last: the X headers define names such as None.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "support/x_events.h"

namespace {

using testsupport::DrainEvents;
using x11_tests::Probe;

class WindowsOnX11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr);
    window_ = XCreateSimpleWindow(display_, RootWindow(display_, 0), 40, 40, 200, 120, 0, 0, 0xFFFFFF);
    XStoreName(display_, window_, "windows on x11");
    XSelectInput(display_, window_, StructureNotifyMask | ExposureMask);
  }
  void TearDown() override {
    if (display_) XCloseDisplay(display_);
  }
  uint32_t MapAndFind(const char* title) {
    XMapWindow(display_, window_);
    XFlush(display_);
    return probe_.AwaitWindow(title);
  }
  // The property's value once it is `expected`, or what it is after three
  // seconds: the server takes our requests and the probe's in its own order.
  std::string AwaitProperty(uint32_t xid, const char* name, const std::string& expected) {
    std::string value;
    for (int tries = 0; tries < 300; ++tries) {
      value = probe_.Property(xid, name);
      if (value == expected) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return value;
  }
  Probe probe_;
  Display* display_ = nullptr;
  Window window_ = 0;
};

TEST_F(WindowsOnX11Test, SizeHintsAndTitlesReachTheServer) {
  XSizeHints* hints = XAllocSizeHints();
  hints->flags = PMinSize | PMaxSize;
  hints->min_width = 150;
  hints->min_height = 100;
  hints->max_width = 400;
  hints->max_height = 300;
  XSetWMNormalHints(display_, window_, hints);
  XFree(hints);
  uint32_t xid = MapAndFind("windows on x11");
  ASSERT_NE(xid, 0u);
  std::string value;
  for (int tries = 0; tries < 300 && value.size() != 18u * 4u; ++tries) {
    value = probe_.Property(xid, "WM_NORMAL_HINTS");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(value.size(), 18u * 4u);
  uint32_t words[18];
  std::memcpy(words, value.data(), sizeof(words));
  EXPECT_EQ(words[0] & (PMinSize | PMaxSize), uint32_t(PMinSize | PMaxSize));
  EXPECT_EQ(words[5], 150u);
  EXPECT_EQ(words[6], 100u);
  EXPECT_EQ(words[7], 400u);
  EXPECT_EQ(words[8], 300u);

  const char title[] = "renamed";
  XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_NAME", False),
                  XInternAtom(display_, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title), 7);
  XFlush(display_);
  EXPECT_EQ(AwaitProperty(xid, "_NET_WM_NAME", "renamed"), "renamed");
  EXPECT_EQ(AwaitProperty(xid, "WM_NAME", "renamed"), "renamed");
}

TEST_F(WindowsOnX11Test, ClassIconNameHintsAndTransientOwnerReachTheServer) {
  XClassHint class_hint{};
  char name[] = "viewer", resource_class[] = "Viewer";
  class_hint.res_name = name;
  class_hint.res_class = resource_class;
  XSetClassHint(display_, window_, &class_hint);
  XSetIconName(display_, window_, "icon");
  XWMHints* hints = XAllocWMHints();
  hints->flags = InputHint | StateHint | IconPixmapHint;
  hints->input = False;
  hints->initial_state = NormalState;
  hints->icon_pixmap = 77;  // the program's own: not for the server
  XSetWMHints(display_, window_, hints);
  XFree(hints);
  Window dialog = XCreateSimpleWindow(display_, RootWindow(display_, 0), 60, 60, 100, 50, 0, 0, 0);
  XStoreName(display_, dialog, "dialog on x11");
  XSetTransientForHint(display_, dialog, window_);
  XMapWindow(display_, dialog);
  uint32_t xid = MapAndFind("windows on x11");
  uint32_t dialog_xid = probe_.AwaitWindow("dialog on x11");
  ASSERT_NE(xid, 0u);
  ASSERT_NE(dialog_xid, 0u);
  EXPECT_EQ(AwaitProperty(xid, "WM_CLASS", std::string("viewer\0Viewer\0", 14)), std::string("viewer\0Viewer\0", 14));
  EXPECT_EQ(AwaitProperty(xid, "WM_ICON_NAME", "icon"), "icon");
  const uint32_t expected_hints[9] = {InputHint | StateHint, 0, NormalState};
  std::string hint_words(reinterpret_cast<const char*>(expected_hints), sizeof(expected_hints));
  EXPECT_EQ(AwaitProperty(xid, "WM_HINTS", hint_words), hint_words);
  std::string owner;
  for (int tries = 0; tries < 300 && owner.size() != 4u; ++tries) {
    owner = probe_.Property(dialog_xid, "WM_TRANSIENT_FOR");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(owner.size(), 4u);
  uint32_t owner_xid = 0;
  std::memcpy(&owner_xid, owner.data(), 4);
  EXPECT_EQ(owner_xid, xid);

  XDeleteProperty(display_, window_, XA_WM_ICON_NAME);
  XFlush(display_);
  EXPECT_EQ(AwaitProperty(xid, "WM_ICON_NAME", ""), "");
}

// The server's stacking order, bottom first, of two windows.
TEST_F(WindowsOnX11Test, RaisingAndLoweringReachTheServer) {
  Window other = XCreateSimpleWindow(display_, RootWindow(display_, 0), 50, 50, 100, 60, 0, 0, 0);
  XStoreName(display_, other, "other on x11");
  XMapWindow(display_, other);
  uint32_t xid = MapAndFind("windows on x11");
  uint32_t other_xid = probe_.AwaitWindow("other on x11");
  ASSERT_NE(xid, 0u);
  ASSERT_NE(other_xid, 0u);
  auto window_on_top = [&] {
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(probe_.connection())).data->root;
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(probe_.connection(), xcb_query_tree(probe_.connection(), root), nullptr);
    uint32_t top = 0;
    xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i)
      if (children[i] == xid || children[i] == other_xid) top = children[i];
    free(tree);
    return top;
  };
  auto await_top = [&](uint32_t expected) {
    for (int tries = 0; tries < 300 && window_on_top() != expected; ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return window_on_top();
  };
  XRaiseWindow(display_, window_);
  XFlush(display_);
  EXPECT_EQ(await_top(xid), xid);
  XLowerWindow(display_, window_);
  XFlush(display_);
  EXPECT_EQ(await_top(other_xid), other_xid);
}

// Another client (a window manager's part) moves the window: the program
// hears the frame's new place.
TEST_F(WindowsOnX11Test, AMoveByAnotherClientArrivesAsConfigureNotify) {
  uint32_t xid = MapAndFind("windows on x11");
  ASSERT_NE(xid, 0u);
  DrainEvents(display_, std::chrono::milliseconds(100));
  uint32_t place[] = {300, 200};
  xcb_configure_window(probe_.connection(), xid, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
  probe_.Sync();
  bool found = false;
  for (const XEvent& event : DrainEvents(display_, std::chrono::milliseconds(500))) {
    if (event.type != ConfigureNotify) continue;
    found = true;
    XWindowAttributes attributes;
    XGetWindowAttributes(display_, window_, &attributes);
    EXPECT_EQ(event.xconfigure.x, attributes.x);
    EXPECT_EQ(event.xconfigure.y, attributes.y);
    EXPECT_EQ(event.xconfigure.width, 200);
  }
  EXPECT_TRUE(found);
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(display_, window_, RootWindow(display_, 0), 0, 0, &x, &y, &child);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 200);
}

TEST_F(WindowsOnX11Test, AChildWindowIsShownInsideItsParent) {
  Window child = XCreateSimpleWindow(display_, window_, 20, 10, 30, 20, 2, 0x0000FF, 0xFF0000);
  XMapWindow(display_, child);
  uint32_t xid = MapAndFind("windows on x11");
  ASSERT_NE(xid, 0u);
  std::vector<uint32_t> pixels;
  for (int tries = 0; tries < 100; ++tries) {
    pixels = probe_.Pixels(xid, 19, 9, 6, 5);
    if (pixels.size() == 30 && pixels[3 * 6 + 3] == 0xFF0000) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_EQ(pixels.size(), 30u);
  // One white column and row of the parent, the blue border, then red.
  EXPECT_EQ(pixels[0], 0xFFFFFFu);
  EXPECT_EQ(pixels[1 * 6 + 1], 0x0000FFu);
  EXPECT_EQ(pixels[3 * 6 + 3], 0xFF0000u);
}

}  // namespace
