// Input on an X server without a window manager: the focus follows the
// pointer once the window that held it has gone, the connection number wakes
// a wait for the server's events, and a warp moves the server's pointer.
#include <gtest/gtest.h>
#include <poll.h>
#include <xcb/xcb.h>

#include <chrono>
#include <thread>
#include <vector>

#include "x11/x_server.h"

// Last: the X headers define names such as None.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "support/x_events.h"

namespace {

using x11_tests::Xdotool;

class InputOnX11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    display_ = XOpenDisplay(nullptr);
    window_ = XCreateSimpleWindow(display_, RootWindow(display_, 0), 0, 0, 200, 120, 0, 0, 0xFFFFFF);
    XStoreName(display_, window_, "focus on x11");
    XSelectInput(display_, window_, KeyPressMask | FocusChangeMask);
    XMapWindow(display_, window_);
    XFlush(display_);
    xid_ = probe_.AwaitWindow("focus on x11");
    ASSERT_NE(xid_, 0u);
    ASSERT_EQ(Xdotool({"mousemove", "--window", std::to_string(xid_), "50", "50"}), 0);
    Keys();
  }
  void TearDown() override { XCloseDisplay(display_); }

  // The keysyms of the key presses that arrive within half a second.
  std::vector<KeySym> Keys() {
    std::vector<KeySym> keys;
    for (XEvent& event : testsupport::DrainEvents(display_, std::chrono::milliseconds(500)))
      if (event.type == KeyPress) keys.push_back(XLookupKeysym(&event.xkey, 0));
    return keys;
  }

  // Another client's window over ours takes the focus, as a dialog does,
  // then goes away; the focus falls back to the pointer's window.
  void CoverAndUncover() {
    xcb_connection_t* c = probe_.connection();
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_window_t cover = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, cover, root, 0, 0, 400, 300, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_map_window(c, cover);
    probe_.Sync();
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, cover, XCB_CURRENT_TIME);
    probe_.Sync();
    Keys();
    xcb_destroy_window(c, cover);
    probe_.Sync();
    Keys();
  }

  x11_tests::Probe probe_;
  Display* display_ = nullptr;
  Window window_ = 0;
  uint32_t xid_ = 0;
};

TEST_F(InputOnX11Test, KeysReachTheWindowAgainOnceACoveringWindowHasGone) {
  ASSERT_EQ(Xdotool({"windowfocus", "--sync", std::to_string(xid_)}), 0);
  ASSERT_EQ(Xdotool({"key", "a"}), 0);
  EXPECT_EQ(Keys(), std::vector<KeySym>({XK_a}));
  CoverAndUncover();
  ASSERT_EQ(Xdotool({"key", "b"}), 0);
  EXPECT_EQ(Keys(), std::vector<KeySym>({XK_b})) << "without a click";
}

TEST_F(InputOnX11Test, KeysFollowThePointerWhenNothingWasFocused) {
  xcb_set_input_focus(probe_.connection(), XCB_INPUT_FOCUS_NONE, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_CURRENT_TIME);
  probe_.Sync();
  Keys();
  ASSERT_EQ(Xdotool({"key", "c"}), 0);
  EXPECT_EQ(Keys(), std::vector<KeySym>({XK_c}));
}

TEST_F(InputOnX11Test, TheConnectionNumberIsReadableWhenTheServerSendsAKey) {
  ASSERT_EQ(Xdotool({"windowfocus", "--sync", std::to_string(xid_)}), 0);
  Keys();
  int fd = ConnectionNumber(display_);
  pollfd ready{fd, POLLIN, 0};
  ASSERT_EQ(poll(&ready, 1, 0), 0);
  ASSERT_EQ(Xdotool({"key", "d"}), 0);
  EXPECT_EQ(poll(&ready, 1, 5000), 1);
  EXPECT_EQ(Keys(), std::vector<KeySym>({XK_d}));
}

TEST_F(InputOnX11Test, WarpingThePointerMovesTheServersPointer) {
  XWarpPointer(display_, None, window_, 0, 0, 0, 0, 30, 40);
  xcb_connection_t* c = probe_.connection();
  xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_translate_coordinates_reply_t* target =
      xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, xid_, root, 30, 40), nullptr);
  ASSERT_NE(target, nullptr);
  bool there = false;
  for (int tries = 0; tries < 300 && !there; ++tries) {
    xcb_query_pointer_reply_t* pointer = xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr);
    there = pointer && pointer->root_x == target->dst_x && pointer->root_y == target->dst_y;
    free(pointer);
    if (!there) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  free(target);
  EXPECT_TRUE(there);
}

}  // namespace
