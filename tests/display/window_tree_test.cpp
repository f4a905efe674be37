/*
 * Exercises trees of windows: creation attributes, drawing and clipping of children, events, tree
 * queries, and the routing of mouse and keyboard input. A child has no Win32 window of its own, so
 * pixels are read and pointer positions computed through the handle of its top-level window, with
 * the child's offset and border added by hand. Results are checked as small pictures from Screen
 * or as event lists from DrainEvents. Input tests must let the library read each press while the
 * pointer is still in place, so XSync stands between the steps.
 */
#include <cstdlib>

#include "x_window_fixture.h"

namespace {

using xtest::DrainEvents;
using xtest::TypesOf;
using xtest::XWindowTest;

// Colours are 0xRRGGBB, the same layout Screen compares after masking off the top byte.
constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;

class WindowTreeTest : public XWindowTest {
 protected:
  // One character per pixel: W, R, B, G, '.' for anything else.
  std::string Screen(Window top, int width, int height) {
    std::vector<uint32_t> pixels = xtest::ReadScreen(Handle(top), width, height);
    std::string picture;
    for (size_t i = 0; i < pixels.size(); ++i) {
      uint32_t p = pixels[i] & 0xFFFFFF;
      picture += p == kWhite ? 'W' : p == kRed ? 'R' : p == kBlue ? 'B' : p == kGreen ? 'G' : '.';
      // Pixels come row by row, so every width-th one ends a line. A picture of width 3 and height
      // 1 is "BBB\n", with a newline after the last row too.
      if ((i + 1) % size_t(width) == 0) picture += '\n';
    }
    return picture;
  }
};

TEST_F(WindowTreeTest, CreateWindowTakesItsAttributes) {
  XSetWindowAttributes values{};
  values.background_pixel = kBlue;
  values.event_mask = StructureNotifyMask;
  values.bit_gravity = NorthWestGravity;
  values.win_gravity = StaticGravity;
  values.backing_store = Always;
  values.colormap = 1;
  // Only fields named in the mask are taken from values; the rest of the structure is ignored.
  Window window = XCreateWindow(display_, 1, 20, 30, 150, 4, 2, CopyFromParent, InputOutput, nullptr,
                                CWBackPixel | CWEventMask | CWBitGravity | CWWinGravity | CWBackingStore | CWColormap,
                                &values);
  ASSERT_NE(window, 0u);
  XWindowAttributes attributes;
  ASSERT_EQ(XGetWindowAttributes(display_, window, &attributes), 1);
  EXPECT_EQ(attributes.x, 20);
  EXPECT_EQ(attributes.width, 150);
  EXPECT_EQ(attributes.bit_gravity, NorthWestGravity);
  EXPECT_EQ(attributes.win_gravity, StaticGravity);
  EXPECT_EQ(attributes.backing_store, Always);
  EXPECT_EQ(attributes.your_event_mask, StructureNotifyMask);
  EXPECT_EQ(attributes.border_width, 0);  // a top-level window has its frame instead
  XMapWindow(display_, window);
  EXPECT_EQ(TypesOf(DrainEvents(display_)), (std::vector<int>{MapNotify}));
  EXPECT_EQ(Screen(window, 3, 1), "BBB\n");

  values.background_pixel = kRed;
  values.event_mask = 0;
  XChangeWindowAttributes(display_, window, CWBackPixel | CWEventMask, &values);
  // A new background pixel doesn't repaint what is already shown. The clear fills the window with
  // it, and the flush brings it to the screen.
  XClearWindow(display_, window);
  XFlush(display_);
  EXPECT_EQ(Screen(window, 3, 1), "RRR\n");
  XUnmapWindow(display_, window);
  // The event mask was changed to 0 together with the background, so this unmap is not reported.
  EXPECT_TRUE(DrainEvents(display_).empty());
}

// An override-redirect window is a pop-up: no frame, placed exactly.
TEST_F(WindowTreeTest, OverrideRedirectWindowHasNoFrame) {
  XSetWindowAttributes values{};
  values.override_redirect = True;
  Window window = XCreateWindow(display_, 1, 100, 50, 60, 20, 0, CopyFromParent, InputOutput, nullptr,
                                CWOverrideRedirect, &values);
  RECT frame{}, client{};
  GetWindowRect(Handle(window), &frame);
  GetClientRect(Handle(window), &client);
  EXPECT_EQ(frame.left, 100);
  EXPECT_EQ(frame.top, 50);
  // The outer rectangle and the client area are both 60 wide, which shows that no frame was added
  // around the requested size.
  EXPECT_EQ(frame.right - frame.left, 60);
  EXPECT_EQ(client.right, 60);
  EXPECT_EQ(client.bottom, 20);
  XWindowAttributes attributes;
  XGetWindowAttributes(display_, window, &attributes);
  EXPECT_EQ(attributes.override_redirect, True);
  XSelectInput(display_, window, StructureNotifyMask);
  XMapWindow(display_, window);
  std::vector<XEvent> events = DrainEvents(display_);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].xmap.override_redirect, True);
}

// A child is drawn over its parent with its border, clipped by it, and
// only while it is mapped; the parent's own picture stays underneath.
TEST_F(WindowTreeTest, ChildIsShownInsideItsParentWithItsBorder) {
  Window top = XCreateSimpleWindow(display_, 1, 0, 0, 130, 6, 0, 0, kWhite);
  // The position is that of the border's outer corner. With a border of 1 the child covers columns
  // and rows 1 to 4, and its own 2 by 2 area starts at (2, 2).
  Window child = XCreateSimpleWindow(display_, top, 1, 1, 2, 2, 1, kBlue, kRed);
  // Five by five pixels at (127, 4) would reach beyond the 130 by 6 parent; only 3 by 2 of them
  // can show.
  Window clipped = XCreateSimpleWindow(display_, top, 127, 4, 5, 5, 0, 0, kGreen);
  ASSERT_NE(child, 0u);
  EXPECT_EQ(Handle(child), nullptr);
  XMapWindow(display_, top);
  // Mapping the top window doesn't map its children, so the picture is still plain white.
  EXPECT_EQ(Screen(top, 6, 5), "WWWWWW\nWWWWWW\nWWWWWW\nWWWWWW\nWWWWWW\n");
  XMapWindow(display_, child);
  XMapWindow(display_, clipped);
  EXPECT_EQ(Screen(top, 6, 6), "WWWWWW\nWBBBBW\nWBRRBW\nWBRRBW\nWBBBBW\nWWWWWW\n");
  std::vector<uint32_t> corner = xtest::ReadScreen(Handle(top), 130, 6);
  // Row 4, column 127 is the clipped child's first pixel; its neighbour in column 126 still
  // belongs to the parent.
  EXPECT_EQ(corner[4 * 130 + 127] & 0xFFFFFF, kGreen);
  EXPECT_EQ(corner[4 * 130 + 126] & 0xFFFFFF, kWhite);

  // Drawing into the child reaches the screen with the next flush.
  GC gc = XCreateGC(display_, child, 0, nullptr);
  XSetForeground(display_, gc, kGreen);
  // The child's (0, 0) lies inside its border, so the green pixel appears at (2, 2) of the top
  // window.
  XFillRectangle(display_, child, gc, 0, 0, 1, 1);
  XFreeGC(display_, gc);
  XFlush(display_);
  EXPECT_EQ(Screen(top, 6, 4), "WWWWWW\nWBBBBW\nWBGRBW\nWBRRBW\n");

  XMoveWindow(display_, child, 2, 0);
  // The outer corner is now (2, 0) and the inner area begins at (3, 1). The green pixel moves
  // along, so the child's picture is kept and not reset to its background.
  EXPECT_EQ(Screen(top, 6, 3), "WWBBBB\nWWBGRB\nWWBRRB\n");
  XUnmapWindow(display_, child);
  EXPECT_EQ(Screen(top, 6, 3), "WWWWWW\nWWWWWW\nWWWWWW\n");
}

TEST_F(WindowTreeTest, ChildEventsAndTheTreeQueries) {
  Window top = XCreateSimpleWindow(display_, 1, 10, 20, 200, 100, 0, 0, kWhite);
  // SubstructureNotifyMask reports what happens to the direct children. The top window doesn't
  // select its own structure events, which matters for the list after its destruction.
  XSelectInput(display_, top, SubstructureNotifyMask | ExposureMask);
  Window child = XCreateSimpleWindow(display_, top, 30, 40, 50, 20, 2, 0, kRed);
  Window inner = XCreateSimpleWindow(display_, child, 5, 5, 10, 10, 0, 0, kBlue);
  XSelectInput(display_, child, StructureNotifyMask | SubstructureNotifyMask | ExposureMask);
  XMapWindow(display_, top);
  XSync(display_, True);

  // Maps only the direct children of top, so inner needs a call of its own.
  XMapSubwindows(display_, top);
  XMapWindow(display_, inner);
  std::vector<XEvent> events = DrainEvents(display_);
  // Mapping the child is told twice, once to the child and once to its parent. inner selected
  // nothing: its MapNotify goes to the child, and it gets no Expose.
  ASSERT_EQ(TypesOf(events), (std::vector<int>{MapNotify, MapNotify, Expose, MapNotify}));
  EXPECT_EQ(events[0].xmap.event, child);  // the child's own selection
  EXPECT_EQ(events[1].xmap.event, top);    // the parent's, for its child
  EXPECT_EQ(events[2].xexpose.window, child);
  EXPECT_EQ(events[2].xexpose.width, 50);
  EXPECT_EQ(events[3].xmap.window, inner);
  EXPECT_EQ(events[3].xmap.event, child);

  XMoveResizeWindow(display_, child, 35, 45, 60, 25);
  events = DrainEvents(display_);
  // Further events may follow the three, so only the first two are examined.
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events[0].type, Expose);  // the parent, where the child was
  EXPECT_EQ(events[0].xexpose.window, top);
  EXPECT_EQ(events[0].xexpose.x, 30);
  // The uncovered strip includes the border on both sides: 50 + 2 * 2 = 54.
  EXPECT_EQ(events[0].xexpose.width, 54);
  EXPECT_EQ(events[1].type, ConfigureNotify);
  EXPECT_EQ(events[1].xconfigure.x, 35);
  EXPECT_EQ(events[1].xconfigure.width, 60);
  EXPECT_EQ(events[1].xconfigure.border_width, 2);

  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  ASSERT_EQ(XQueryTree(display_, child, &root, &parent, &children, &count), 1);
  EXPECT_EQ(root, 1u);
  EXPECT_EQ(parent, top);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(children[0], inner);
  // The list is allocated by the query and belongs to the caller, who frees it before children is
  // used again.
  XFree(children);
  ASSERT_EQ(XQueryTree(display_, 1, &root, &parent, &children, &count), 1);
  EXPECT_EQ(parent, 0u);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(children[0], top);
  XFree(children);

  int x = 0, y = 0;
  Window under = 0;
  ASSERT_TRUE(XTranslateCoordinates(display_, inner, top, 1, 2, &x, &y, &under));
  // Adds up the child's new position, its border, inner's position in it and the point itself: 43
  // across and, in the next line, 54 down. inner has no border to add.
  EXPECT_EQ(x, 35 + 2 + 5 + 1);
  EXPECT_EQ(y, 45 + 2 + 5 + 2);
  // The answer is the direct child of the destination window at that point, not the deepest window
  // there.
  EXPECT_EQ(under, child);
  // With the root as destination the result is in screen coordinates, so it must agree with
  // ClientToScreen.
  ASSERT_TRUE(XTranslateCoordinates(display_, top, 1, 0, 0, &x, &y, &under));
  POINT client{0, 0};
  ClientToScreen(Handle(top), &client);
  EXPECT_EQ(x, client.x);
  EXPECT_EQ(y, client.y);
  EXPECT_EQ(under, top);
  EXPECT_FALSE(XTranslateCoordinates(display_, 99, top, 0, 0, &x, &y, &under));

  XDestroyWindow(display_, top);
  events = DrainEvents(display_);
  std::vector<std::pair<int, Window>> seen;
  for (const XEvent& event : events) seen.emplace_back(event.type, event.xdestroywindow.window);
  // Destruction goes from the innermost window outwards. inner is reported to the child, and the
  // child both to itself and to top. The seen list records the destroyed window, not the receiver.
  EXPECT_EQ(seen, (std::vector<std::pair<int, Window>>{{DestroyNotify, inner}, {DestroyNotify, child},
                                                        {DestroyNotify, child}}));
  EXPECT_EQ(XMapWindow(display_, child), 0);
}

TEST_F(WindowTreeTest, ButtonsGoToTheChildThatAskedForThem) {
  Window top = MappedWindow(0, 0, 200, 100, ButtonPressMask);
  Window button = XCreateSimpleWindow(display_, top, 50, 20, 40, 30, 1, 0, kRed);
  Window label = XCreateSimpleWindow(display_, button, 5, 5, 10, 10, 0, 0, kBlue);
  XSelectInput(display_, button, ButtonPressMask | ButtonReleaseMask);
  // The label is mapped while its parent is still hidden; it shows once the button is mapped in
  // the next call.
  XMapSubwindows(display_, button);
  XMapWindow(display_, button);
  XSync(display_, True);

  POINT client{0, 0};
  ClientToScreen(Handle(top), &client);
  // The button's inner area begins at (51, 21), after its border of 1. The point is (7, 8) within
  // it, and the label covers 5 to 14 in both directions.
  xtest::MoveMouse(client.x + 51 + 7, client.y + 21 + 8);  // inside the label
  XSync(display_, False);  // each press where its move put the pointer
  xtest::SendMouse(MOUSEEVENTF_LEFTDOWN);
  xtest::SendMouse(MOUSEEVENTF_LEFTUP);
  XSync(display_, False);
  xtest::MoveMouse(client.x + 150, client.y + 80);  // the top window only
  XSync(display_, False);
  xtest::SendMouse(MOUSEEVENTF_LEFTDOWN);
  xtest::SendMouse(MOUSEEVENTF_LEFTUP);
  std::vector<XEvent> events;
  for (const XEvent& event : DrainEvents(display_))
    if (event.type == ButtonPress || event.type == ButtonRelease) events.push_back(event);
  ASSERT_EQ(events.size(), 4u);
  for (int i : {0, 1}) {
    // The label didn't ask for buttons, so the event rises to the button that did. Coordinates are
    // relative to that receiver, and subwindow names the child that was hit.
    EXPECT_EQ(events[i].xbutton.window, button);
    EXPECT_EQ(events[i].xbutton.subwindow, label);
    EXPECT_EQ(events[i].xbutton.x, 7);
    EXPECT_EQ(events[i].xbutton.y, 8);
    EXPECT_EQ(events[i].xbutton.x_root, client.x + 58);
  }
  for (int i : {2, 3}) {
    EXPECT_EQ(events[i].xbutton.window, top);
    EXPECT_EQ(events[i].xbutton.x, 150);
  }
}

// Keys of the focused top-level window go to the child under the pointer
// that selected them, as in X.
TEST_F(WindowTreeTest, KeysGoToTheChildUnderThePointerThatAskedForThem) {
  Window top = MappedWindow(0, 0, 200, 100, KeyPressMask);
  Window field = XCreateSimpleWindow(display_, top, 20, 20, 60, 20, 0, 0, kWhite);
  XSelectInput(display_, field, KeyPressMask);
  XMapWindow(display_, field);
  XSetInputFocus(display_, top, RevertToParent, CurrentTime);
  XSync(display_, True);
  POINT client{0, 0};
  ClientToScreen(Handle(top), &client);
  // (30, 25) lies in the field, which spans columns 20 to 79 and rows 20 to 39; the later (150,
  // 80) lies outside it. The focus stays on top throughout, so only the pointer decides who gets
  // the key.
  xtest::MoveMouse(client.x + 30, client.y + 25);
  xtest::TapKey('A', 0x1E);
  XSync(display_, False);  // read while the pointer is over the field
  xtest::MoveMouse(client.x + 150, client.y + 80);
  xtest::TapKey('A', 0x1E);
  std::vector<Window> receivers;
  for (const XEvent& event : DrainEvents(display_))
    if (event.type == KeyPress) {
      receivers.push_back(event.xkey.window);
      char text[4] = {};
      // XLookupString takes a pointer to a modifiable event, and the loop's event is const.
      XEvent copy = event;
      // At most 3 characters go into the zeroed array of 4, so text stays terminated. Without
      // Shift the A key gives a lower-case "a".
      EXPECT_EQ(XLookupString(&copy.xkey, text, 3, nullptr, nullptr), 1);
      EXPECT_STREQ(text, "a");
    }
  EXPECT_EQ(receivers, (std::vector<Window>{field, top}));
}

}  // namespace
