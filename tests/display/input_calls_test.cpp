// Focus, pointer, grab and error calls, and the events that are queued only
// for windows that selected them: focus, crossing, keymap and visibility.
#include "x_window_fixture.h"

#include <vector>

namespace {

using xtest::DrainEvents;
using xtest::TypesOf;

struct ReportedError {
  int code;
  XID resource;
  int request;
};

// The list is static because an X error handler is a plain function without a user pointer. It
// outlives each test, so SetUp has to empty it.
std::vector<ReportedError>& Reported() {
  static std::vector<ReportedError> reported;
  return reported;
}

int RecordError(Display*, XErrorEvent* error) {
  // Copies the fields needed, since the error record belongs to the caller and is not kept.
  Reported().push_back({error->error_code, error->resourceid, error->request_code});
  return 0;
}

class InputCallsTest : public xtest::XWindowTest {
 protected:
  void SetUp() override {
    XWindowTest::SetUp();
    Reported().clear();
    // Keeps the handler that was in place, so TearDown can put it back and later tests do not
    // report into this list.
    previous_ = XSetErrorHandler(RecordError);
    // Outer frames at (100, 100) and (400, 100); clients 120 x 80.
    left_ = MappedWindow(100, 100, 120, 80, 0);
    right_ = MappedWindow(400, 100, 120, 80, 0);
  }
  void TearDown() override {
    // Drops leftover events while the display is still open and the recording handler is still
    // installed.
    XSync(display_, True);
    XSetErrorHandler(previous_);
    XWindowTest::TearDown();
  }

  // Where a window's client area begins on the screen, whatever the frame.
  POINT Origin(Window window) {
    POINT origin{0, 0};
    ClientToScreen(Handle(window), &origin);
    return origin;
  }

  XErrorHandler previous_ = nullptr;
  Window left_ = 0, right_ = 0;
};

TEST_F(InputCallsTest, FocusMovesBetweenWindowsWithFocusAndKeymapEvents) {
  // The left window asks for focus and keymap events, the right one for focus events alone, so a
  // KeymapNotify can come only from the left.
  XSelectInput(display_, left_, FocusChangeMask | KeymapStateMask);
  XSelectInput(display_, right_, FocusChangeMask);
  XSetInputFocus(display_, right_, RevertToParent, CurrentTime);
  xtest::SendKey(VK_SHIFT, 0x2A, false);
  XEvent key;
  // Waits until the Shift press has been read. Without it the key could arrive after the focus
  // change and be missing from the keymap.
  XMaskEvent(display_, KeyPressMask, &key);
  XSync(display_, True);
  ASSERT_TRUE(XSetInputFocus(display_, left_, RevertToPointerRoot, CurrentTime));
  std::vector<XEvent> events = DrainEvents(display_);
  // The window losing the focus is told first, and the keymap follows directly after the FocusIn
  // it belongs to.
  ASSERT_EQ(TypesOf(events), std::vector<int>({FocusOut, FocusIn, KeymapNotify})) << "after the Shift press";
  EXPECT_EQ(events[0].xfocus.window, right_);
  EXPECT_EQ(events[1].xfocus.window, left_);
  EXPECT_EQ(events[1].xfocus.mode, NotifyNormal);
  EXPECT_EQ(events[2].xkeymap.window, left_);
  // The vector holds one bit for each virtual key: VK_SHIFT is 16, so byte 2, bit 0; 'A' is 65, so
  // byte 8, bit 1.
  EXPECT_TRUE(events[2].xkeymap.key_vector[VK_SHIFT / 8] & (1 << (VK_SHIFT % 8)));
  EXPECT_FALSE(events[2].xkeymap.key_vector['A' / 8] & (1 << ('A' % 8)));
  // Each key is read before the focus moves on, so none is left over for a
  // window without the focus (Windows delivers injected input a moment later).
  xtest::SendKey(VK_SHIFT, 0x2A, true);
  XMaskEvent(display_, KeyReleaseMask, &key);

  Window focus = 0;
  int revert = -1;
  XGetInputFocus(display_, &focus, &revert);
  EXPECT_EQ(focus, left_);
  // The revert value is handed back as the last XSetInputFocus set it.
  EXPECT_EQ(revert, RevertToPointerRoot);
  // Keys go to the focused window.
  xtest::TapKey('A', 0x1E);
  XMaskEvent(display_, KeyPressMask, &key);
  EXPECT_EQ(key.xkey.window, left_);
  XMaskEvent(display_, KeyReleaseMask, &key);

  XSetInputFocus(display_, None, RevertToNone, CurrentTime);
  XGetInputFocus(display_, &focus, &revert);
  EXPECT_EQ(focus, Window(None));
}

TEST_F(InputCallsTest, FocusOnABadOrUnmappedWindowIsAnError) {
  // No window has the id 999, so this is BadWindow, with the bad id as the resource.
  EXPECT_FALSE(XSetInputFocus(display_, 999, RevertToParent, CurrentTime));
  XUnmapWindow(display_, right_);
  // The window exists but is not mapped, which is BadMatch and not BadWindow.
  EXPECT_FALSE(XSetInputFocus(display_, right_, RevertToParent, CurrentTime));
  ASSERT_EQ(Reported().size(), 2u);
  EXPECT_EQ(Reported()[0].code, BadWindow);
  EXPECT_EQ(Reported()[0].resource, 999u);
  EXPECT_EQ(Reported()[0].request, 42);  // X_SetInputFocus
  EXPECT_EQ(Reported()[1].code, BadMatch);
}

TEST_F(InputCallsTest, QueryAndWarpThePointer) {
  const int client_x = Origin(left_).x, client_y = Origin(left_).y;
  // With a destination window, the position counts from its client area; with None as the source
  // there is no condition on the move.
  XWarpPointer(display_, None, left_, 0, 0, 0, 0, 10, 20);
  Window root = 0, child = 0;
  int root_x, root_y, x, y;
  // Starts with a value no state gives here, so the 0 below proves that the call wrote it.
  unsigned int mask = 1234;
  ASSERT_TRUE(XQueryPointer(display_, left_, &root, &child, &root_x, &root_y, &x, &y, &mask));
  EXPECT_EQ(root, 1u);
  EXPECT_EQ(child, Window(None));
  EXPECT_EQ(root_x, client_x + 10);
  EXPECT_EQ(root_y, client_y + 20);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  EXPECT_EQ(mask, 0u);
  ASSERT_TRUE(XQueryPointer(display_, 1, &root, &child, &root_x, &root_y, &x, &y, &mask));
  // Asked from the root, the child is the window under the pointer, and window and root
  // coordinates agree. Asked from the left window, which has no children, it was None.
  EXPECT_EQ(child, left_);
  EXPECT_EQ(x, root_x);

  // Relative, then only when the pointer lies in the source rectangle.
  XWarpPointer(display_, None, None, 0, 0, 0, 0, 5, -5);
  XQueryPointer(display_, left_, &root, &child, &root_x, &root_y, &x, &y, &mask);
  EXPECT_EQ(x, 15);
  EXPECT_EQ(y, 15);
  // The source rectangle covers 0 to 9 and the pointer is at 15, so it must stay.
  XWarpPointer(display_, left_, None, 0, 0, 10, 10, 50, 50);
  XQueryPointer(display_, left_, &root, &child, &root_x, &root_y, &x, &y, &mask);
  EXPECT_EQ(x, 15);
  // A source size of 0 reaches to the window's far edge, so (15, 15) lies inside and x becomes 15
  // + 50 = 65.
  XWarpPointer(display_, left_, None, 0, 0, 0, 0, 50, 50);
  XQueryPointer(display_, left_, &root, &child, &root_x, &root_y, &x, &y, &mask);
  EXPECT_EQ(x, 65);

  EXPECT_FALSE(XQueryPointer(display_, 999, &root, &child, &root_x, &root_y, &x, &y, &mask));
  ASSERT_EQ(Reported().size(), 1u);
  EXPECT_EQ(Reported()[0].request, 38);  // X_QueryPointer
}

TEST_F(InputCallsTest, APointerGrabOutlastsTheButtonRelease) {
  const int inside_x = Origin(left_).x + 10, inside_y = Origin(left_).y + 10;
  xtest::MoveMouse(inside_x, inside_y);
  ASSERT_EQ(XGrabPointer(display_, left_, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                         CurrentTime),
            GrabSuccess);
  // A second grab is refused while the first one lasts, and the first one stays in force.
  EXPECT_EQ(XGrabPointer(display_, right_, False, 0, GrabModeAsync, GrabModeAsync, None, None, CurrentTime),
            AlreadyGrabbed);
  // A release normally ends the mouse capture. The explicit grab must survive it, so the move over
  // the right window still reports to the left one.
  xtest::SendMouse(MOUSEEVENTF_LEFTDOWN);
  xtest::SendMouse(MOUSEEVENTF_LEFTUP);
  xtest::MoveMouse(Origin(right_).x + 10, inside_y);
  std::vector<XEvent> events = DrainEvents(display_);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().type, MotionNotify);
  EXPECT_EQ(events.back().xmotion.window, left_) << "the grab holds after the release";
  XUngrabPointer(display_, CurrentTime);
  // Uses 20 and not 10 again, so the pointer really moves and a new MotionNotify comes, now for
  // the window under it.
  xtest::MoveMouse(Origin(right_).x + 20, inside_y);
  events = DrainEvents(display_);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().xmotion.window, right_);
  EXPECT_EQ(XAllowEvents(display_, AsyncPointer, CurrentTime), 1);
}

TEST_F(InputCallsTest, CrossingEventsFollowThePointerBetweenWindows) {
  XSelectInput(display_, left_, EnterWindowMask | LeaveWindowMask);
  // No LeaveWindowMask here: the right window is told only when the pointer enters.
  XSelectInput(display_, right_, EnterWindowMask);
  // Each move is read before the next: moves not yet read merge into one.
  std::vector<XEvent> events;
  const POINT left = Origin(left_), right = Origin(right_);
  // The first move enters the left window, the second stays inside it and gives no crossing, and
  // the third leaves it and enters the right one.
  for (POINT to : {POINT{left.x + 5, left.y + 6}, POINT{left.x + 7, left.y + 6}, POINT{right.x + 8, right.y + 9}}) {
    xtest::MoveMouse(to.x, to.y);
    for (const XEvent& event : DrainEvents(display_)) events.push_back(event);
  }
  std::vector<XEvent> crossings;
  for (const XEvent& event : events)
    if (event.type == EnterNotify || event.type == LeaveNotify) crossings.push_back(event);
  ASSERT_EQ(TypesOf(crossings), std::vector<int>({EnterNotify, LeaveNotify, EnterNotify}));
  EXPECT_EQ(crossings[0].xcrossing.window, left_);
  EXPECT_EQ(crossings[0].xcrossing.x, 5);
  EXPECT_EQ(crossings[0].xcrossing.y, 6);
  EXPECT_EQ(crossings[1].xcrossing.window, left_);
  // The frames are 300 apart, so the leave is reported at x = 300 + 8 = 308.
  EXPECT_EQ(crossings[1].xcrossing.x, right.x - left.x + 8);  // in the left window's coordinates
  EXPECT_EQ(crossings[1].xcrossing.detail, NotifyNonlinear);
  EXPECT_EQ(crossings[2].xcrossing.window, right_);
  EXPECT_EQ(crossings[2].xcrossing.x_root, right.x + 8);
  // The motion itself is queued whatever the mask, after the crossing.
  EXPECT_EQ(events.back().type, MotionNotify);
}

TEST_F(InputCallsTest, VisibilityOnMapMinimiseAndRestore) {
  Window window = XCreateSimpleWindow(display_, 1, 700, 100, 50, 50, 0, 0, 0);
  // Selected before the map, so the first VisibilityNotify is seen too.
  XSelectInput(display_, window, VisibilityChangeMask);
  XMapWindow(display_, window);
  XIconifyWindow(display_, window, 0);
  // Restored as a click on its button in the task bar restores it.
  xdisplay::DrawableRecord* record = xdisplay::LookupDrawable(window);
  ShowWindow(record->window, SW_RESTORE);
  std::vector<XEvent> events = DrainEvents(display_);
  std::vector<int> states;
  // Other events may be queued as well; the test cares about the three visibility states and their
  // order.
  for (const XEvent& event : events)
    if (event.type == VisibilityNotify) states.push_back(event.xvisibility.state);
  EXPECT_EQ(states, std::vector<int>({VisibilityUnobscured, VisibilityFullyObscured, VisibilityUnobscured}));
}

TEST_F(InputCallsTest, ErrorHandlersAreKeptAndTheBellChecksItsPercent) {
  // Setting null puts the standard handler in place and returns the one before it. The next call
  // returns that standard handler and records errors again.
  XErrorHandler mine = XSetErrorHandler(nullptr);
  EXPECT_EQ(mine, RecordError);
  XErrorHandler standard = XSetErrorHandler(RecordError);
  ASSERT_NE(standard, nullptr);
  XErrorEvent error{};
  // The standard handler must return, not end the program, for this check to be reached.
  EXPECT_EQ(standard(display_, &error), 0);
  XIOErrorHandler io = XSetIOErrorHandler(nullptr);
  EXPECT_NE(io, nullptr);
  // Null had put the standard I/O handler in place; getting io back shows that it was the standard
  // one from the start.
  EXPECT_EQ(XSetIOErrorHandler(io), io);

  EXPECT_EQ(XBell(display_, 50), 1);
  // 101 is one above the highest percentage, so the bell fails with BadValue, and the 50 before it
  // reports nothing.
  EXPECT_EQ(XBell(display_, 101), 0);
  ASSERT_EQ(Reported().size(), 1u);
  EXPECT_EQ(Reported()[0].code, BadValue);
  char text[64];
  XGetErrorText(display_, BadWindow, text, sizeof(text));
  // rfind from position 0 tests for a prefix, so the rest of the wording is free.
  EXPECT_EQ(std::string(text).rfind("BadWindow", 0), 0u);
  XGetErrorText(display_, 200, text, sizeof(text));
  // A code without a text of its own comes back as its number.
  EXPECT_STREQ(text, "200");
  EXPECT_EQ(XSynchronize(display_, True), nullptr);
}

}  // namespace
