/*
 * Checks how window messages become X events: the tests inject input, post messages or make X
 * calls on real windows, then read the event queue and compare types, order, coordinates and
 * masks. XClearArea puts its Expose straight into that queue, while posted messages wait with
 * Windows until a call such as XPending, XSync or XNextEvent reads them. The place of an XPending
 * or XSync in a test therefore decides which events exist and in what order. Key and button state
 * outlives a single call, so tests that inject a press also inject its release.
 */
#include "x_window_fixture.h"

#include <thread>

#include "X11/keysym.h"
#include "display/events.h"

namespace {

using xtest::DrainEvents;
using xtest::TypesOf;

// A 200 x 100 window whose outer frame is at (100, 100): its client area
// starts at screen (108, 131).
constexpr int kLeft = 100, kTop = 100;
constexpr int kClientX = kLeft + xtest::kFrameLeft, kClientY = kTop + xtest::kFrameTop;

class EventsTest : public xtest::XWindowTest {
 protected:
  void SetUp() override {
    XWindowTest::SetUp();
    // The tests rely on an empty event queue after this call, and on both masks being selected
    // until they choose others.
    window_ = MappedWindow(kLeft, kTop, 200, 100, ExposureMask | StructureNotifyMask);
    hwnd_ = Handle(window_);
  }

  Window window_ = 0;
  HWND hwnd_ = nullptr;
};

TEST_F(EventsTest, MapQueuesTheFirstExposeOnlyWithExposureMask) {
  Window quiet = XCreateSimpleWindow(display_, 1, 400, 400, 150, 50, 0, 0, 0);
  XMapWindow(display_, quiet);
  // XPending reads waiting messages before it counts, so 0 means that mapping queued nothing, not
  // that something is still on its way.
  EXPECT_EQ(XPending(display_), 0);

  Window exposed = XCreateSimpleWindow(display_, 1, 600, 400, 150, 50, 0, 0, 0);
  // The mask has to be selected before the map, or the first Expose would be lost as it is for the
  // quiet window.
  XSelectInput(display_, exposed, ExposureMask);
  XMapWindow(display_, exposed);
  std::vector<XEvent> events = DrainEvents(display_);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, Expose);
  EXPECT_EQ(events[0].xexpose.window, exposed);
  EXPECT_EQ(events[0].xexpose.x, 0);
  EXPECT_EQ(events[0].xexpose.y, 0);
  EXPECT_EQ(events[0].xexpose.width, 150);
  EXPECT_EQ(events[0].xexpose.height, 50);
  EXPECT_EQ(events[0].xexpose.count, 0);
  EXPECT_EQ(events[0].xany.send_event, 0);
  EXPECT_EQ(events[0].xany.display, display_);
}

TEST_F(EventsTest, PaintRestoresTheScreenWithOrWithoutExposureMask) {
  // The two passes use different inks, so pixels left on the screen by the first pass cannot make
  // the second one succeed.
  for (int32_t mask : {int32_t(ExposureMask), int32_t(0)}) {
    SCOPED_TRACE(mask);
    XSelectInput(display_, window_, mask);
    xdisplay::DrawableRecord* record = xdisplay::LookupDrawable(window_);
    uint32_t ink = mask ? 0x00FF00 : 0xFF0000;
    // Writes the backing store behind the screen's back. The ink becomes visible only when a paint
    // copies it, which the InvalidateRect below asks for.
    std::fill_n(record->pixels, 200 * 100, ink);
    // Right and bottom are exclusive: {1, 1, 3, 2} covers x 1 and 2 on row 1, which gives the
    // Expose of width 2 and height 1 checked below.
    RECT damaged{1, 1, 3, 2};
    InvalidateRect(hwnd_, &damaged, TRUE);
    std::vector<XEvent> events = DrainEvents(display_);
    std::vector<uint32_t> screen = xtest::ReadScreen(hwnd_, 4, 3);
    // The screen copy is 4 pixels wide, so row 1, column 1 is at index 1 * 4 + 1 = 5.
    EXPECT_EQ(screen[1 * 4 + 1], ink);
    EXPECT_EQ(screen[1 * 4 + 2], ink);
    if (mask) {
      ASSERT_EQ(events.size(), 1u);
      EXPECT_EQ(events[0].type, Expose);
      EXPECT_EQ(events[0].xexpose.x, 1);
      EXPECT_EQ(events[0].xexpose.y, 1);
      EXPECT_EQ(events[0].xexpose.width, 2);
      EXPECT_EQ(events[0].xexpose.height, 1);
    } else {
      EXPECT_TRUE(events.empty());
    }
  }
}

TEST_F(EventsTest, ResizeQueuesConfigureNotifyOnlyWithStructureNotifyMask) {
  XResizeWindow(display_, window_, 300, 150);
  XEvent event;
  // Takes the event by type, because the window also selects ExposureMask and an Expose may be
  // queued beside it.
  ASSERT_TRUE(XCheckTypedEvent(display_, ConfigureNotify, &event));
  EXPECT_EQ(event.xconfigure.event, window_);
  EXPECT_EQ(event.xconfigure.window, window_);
  EXPECT_EQ(event.xconfigure.width, 300);
  EXPECT_EQ(event.xconfigure.height, 150);
  EXPECT_EQ(event.xconfigure.x, 0);
  EXPECT_EQ(event.xconfigure.border_width, 0);
  // A second match would mean that one resize was reported twice.
  EXPECT_FALSE(XCheckTypedEvent(display_, ConfigureNotify, &event));

  // XSelectInput replaces the whole mask, so this drops StructureNotifyMask.
  XSelectInput(display_, window_, ExposureMask);
  XResizeWindow(display_, window_, 320, 160);
  EXPECT_FALSE(XCheckTypedEvent(display_, ConfigureNotify, &event));
  unsigned width = 0;
  // The size must follow the resize even when nobody is told about it.
  XGetGeometry(display_, window_, nullptr, nullptr, nullptr, &width, nullptr, nullptr, nullptr);
  EXPECT_EQ(width, 320u);
}

TEST_F(EventsTest, FrameDragResizesTheBackingStoreOnEachSize) {
  XSelectInput(display_, window_, StructureNotifyMask);
  for (int width : {250, 260}) {
    // SetWindowPos takes the outer size. The frame adds 16 to the width and 39 to the height, so a
    // client of 250 x 100 needs 266 x 139.
    SetWindowPos(hwnd_, nullptr, 0, 0, width + 16, 139, SWP_NOMOVE | SWP_NOZORDER);
    XPending(display_);
  }
  std::vector<XEvent> events = DrainEvents(display_);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].xconfigure.width, 250);
  EXPECT_EQ(events[1].xconfigure.width, 260);
  EXPECT_EQ(xdisplay::LookupDrawable(window_)->width, 260);
}

TEST_F(EventsTest, MinimiseAndRestoreQueueNothingAndKeepTheBackingStore) {
  XSelectInput(display_, window_, StructureNotifyMask);
  // Windows gives a minimised window an empty client area. If that size were taken over, the 200 x
  // 100 backing store and its picture would be lost, and a ConfigureNotify would appear.
  ShowWindow(hwnd_, SW_MINIMIZE);
  EXPECT_EQ(XPending(display_), 0);
  EXPECT_EQ(xdisplay::LookupDrawable(window_)->width, 200);
  EXPECT_EQ(xdisplay::LookupDrawable(window_)->height, 100);
  ShowWindow(hwnd_, SW_RESTORE);
  EXPECT_EQ(XPending(display_), 0);
  EXPECT_EQ(xdisplay::LookupDrawable(window_)->width, 200);
}

TEST_F(EventsTest, CloseRequestCarriesTheDeleteAtomWithoutProtocols) {
  Atom protocols = XInternAtom(display_, "WM_PROTOCOLS", False);
  Atom delete_window = XInternAtom(display_, "WM_DELETE_WINDOW", False);
  // Two ways to ask for a close: WM_CLOSE itself, and the system command sent by the close box,
  // which default handling turns into WM_CLOSE. Both must end in exactly one event.
  for (UINT message : {UINT(WM_CLOSE), UINT(WM_SYSCOMMAND)}) {
    SCOPED_TRACE(message);
    PostMessageW(hwnd_, message, message == WM_SYSCOMMAND ? SC_CLOSE : 0, 0);
    std::vector<XEvent> events = DrainEvents(display_);
    ASSERT_EQ(events.size(), 1u);
    const XClientMessageEvent& close = events[0].xclient;
    EXPECT_EQ(close.type, ClientMessage);
    EXPECT_EQ(close.window, window_);
    EXPECT_EQ(close.message_type, protocols);
    EXPECT_EQ(close.format, 32);
    EXPECT_EQ(Atom(close.data.l[0]), delete_window);
    EXPECT_EQ(close.data.l[2], 0);
    EXPECT_EQ(close.data.l[3], 0);
    EXPECT_EQ(close.data.l[4], 0);
    // The close is a request to the program. Default handling of WM_CLOSE would destroy the
    // window, so it must not get that far.
    EXPECT_TRUE(IsWindow(hwnd_));
  }
}

TEST_F(EventsTest, CloseRequestCarriesTheFirstRegisteredProtocol) {
  Atom take_focus = XInternAtom(display_, "WM_TAKE_FOCUS", False);
  // The order matters: the event carries the first entry, here WM_TAKE_FOCUS, even though
  // WM_DELETE_WINDOW is registered too.
  Atom protocols[] = {take_focus, XInternAtom(display_, "WM_DELETE_WINDOW", False)};
  EXPECT_EQ(XSetWMProtocols(display_, window_, protocols, 2), 1);
  PostMessageW(hwnd_, WM_CLOSE, 0, 0);
  XEvent event;
  XNextEvent(display_, &event);
  EXPECT_EQ(event.type, ClientMessage);
  EXPECT_EQ(Atom(event.xclient.data.l[0]), take_focus);
}

TEST_F(EventsTest, QuitBecomesACloseRequestWithoutWindow) {
  // WM_QUIT belongs to the thread and not to a window, which is why the event's window is 0.
  PostQuitMessage(0);
  XEvent event;
  XNextEvent(display_, &event);
  EXPECT_EQ(event.type, ClientMessage);
  EXPECT_EQ(event.xclient.window, 0u);
  // With True the atom is looked up and not created.
  EXPECT_EQ(event.xclient.message_type, XInternAtom(display_, "WM_PROTOCOLS", True));
  EXPECT_EQ(Atom(event.xclient.data.l[0]), XInternAtom(display_, "WM_DELETE_WINDOW", True));
  EXPECT_EQ(event.xclient.data.l[1], 0);
}

TEST_F(EventsTest, DoubleClickGivesPressReleaseRelease) {
  xtest::MoveMouse(kClientX + 10, kClientY + 20);
  // The second press reaches the window as a double-click message, which queues no ButtonPress.
  // Its release is an ordinary one, so two clicks give three events.
  for (int click = 0; click < 2; ++click) {
    xtest::SendMouse(MOUSEEVENTF_LEFTDOWN);
    xtest::SendMouse(MOUSEEVENTF_LEFTUP);
  }
  std::vector<XEvent> events = DrainEvents(display_);
  // The move that placed the pointer may have queued a MotionNotify, which is not part of the
  // click sequence.
  std::erase_if(events, [](const XEvent& event) { return event.type == MotionNotify; });
  EXPECT_EQ(TypesOf(events), (std::vector<int>{ButtonPress, ButtonRelease, ButtonRelease}));
  for (const XEvent& event : events) {
    EXPECT_EQ(event.xbutton.button, 1u);
    EXPECT_EQ(event.xbutton.x, 10);
    EXPECT_EQ(event.xbutton.y, 20);
    EXPECT_EQ(event.xbutton.x_root, kClientX + 10);
    EXPECT_EQ(event.xbutton.y_root, kClientY + 20);
    EXPECT_EQ(event.xbutton.root, 1u);
    EXPECT_EQ(event.xbutton.same_screen, 1);
    EXPECT_EQ(event.xbutton.window, window_);
  }
  // The capture taken by a press must be gone after the last release, or later mouse input would
  // still go to this window.
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(EventsTest, ReleaseOutsideTheWindowComesThroughTheCapture) {
  xtest::MoveMouse(kClientX + 5, kClientY + 5);
  xtest::SendMouse(MOUSEEVENTF_LEFTDOWN);
  // Two buttons are held and the left one is let go first. The capture may end only when no button
  // is down, otherwise the right release outside the window would be missed.
  xtest::SendMouse(MOUSEEVENTF_RIGHTDOWN);
  xtest::SendMouse(MOUSEEVENTF_LEFTUP);
  // Reads the three button messages and throws their events away, so the list below starts with
  // the move.
  XSync(display_, True);
  EXPECT_EQ(GetCapture(), hwnd_);  // the right button is still down

  xtest::MoveMouse(900, 700);
  xtest::SendMouse(MOUSEEVENTF_RIGHTUP);
  std::vector<XEvent> events = DrainEvents(display_);
  ASSERT_EQ(TypesOf(events), (std::vector<int>{MotionNotify, ButtonRelease}));
  // Coordinates stay relative to the client area even outside it: 900 - 108 = 792 in a window 200
  // wide.
  EXPECT_EQ(events[0].xmotion.x, 900 - kClientX);
  EXPECT_EQ(events[0].xmotion.y_root, 700);
  EXPECT_EQ(events[0].xmotion.state, unsigned(Button3Mask));
  EXPECT_EQ(events[1].xbutton.window, window_);
  EXPECT_EQ(events[1].xbutton.button, 3u);
  EXPECT_EQ(events[1].xbutton.x, 900 - kClientX);
  EXPECT_EQ(events[1].xbutton.y, 700 - kClientY);
  // The state is the one after the release, so button 3 no longer shows here, while the motion
  // before it still carried Button3Mask.
  EXPECT_EQ(events[1].xbutton.state, 0u);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(EventsTest, WheelNotchesAndFineSteps) {
  xtest::MoveMouse(kClientX + 7, kClientY + 8);
  XSync(display_, True);
  struct Case {
    int delta;
    unsigned button;
    size_t pairs;
  };
  // A notch is 120: -360 gives three pairs of button 5 and 240 two pairs of button 4. Less than a
  // notch still counts as one, so 30 gives one pair up and -15 one pair down.
  for (const Case& c : {Case{120, 4, 1}, Case{-360, 5, 3}, Case{240, 4, 2}, Case{30, 4, 1}, Case{-15, 5, 1}}) {
    SCOPED_TRACE(c.delta);
    xtest::SendMouse(MOUSEEVENTF_WHEEL, DWORD(c.delta));
    std::vector<XEvent> events = DrainEvents(display_);
    ASSERT_EQ(events.size(), 2 * c.pairs);
    for (size_t i = 0; i < events.size(); ++i) {
      // Pairs come as press, release, press, release, so even indexes are presses.
      EXPECT_EQ(events[i].type, i % 2 ? ButtonRelease : ButtonPress);
      EXPECT_EQ(events[i].xbutton.button, c.button);
      EXPECT_EQ(events[i].xbutton.x, 7);
      EXPECT_EQ(events[i].xbutton.y, 8);
      // Wheel events leave the root position at 0, unlike the button events of a click.
      EXPECT_EQ(events[i].xbutton.x_root, 0);
    }
  }
}

TEST_F(EventsTest, CheckMaskEventTakesTheFirstExposeFromBehind) {
  PostMessageW(hwnd_, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
  // Moves the posted key press into the event queue before the two Expose events enter it. Without
  // this call the press would be read later and stand behind them.
  XPending(display_);
  XClearArea(display_, window_, 1, 2, 3, 4, True);
  XClearArea(display_, window_, 5, 6, 7, 8, True);
  // Posted but not yet read, so the release comes last, after the Expose that remains.
  PostMessageW(hwnd_, WM_KEYUP, VK_ESCAPE, LPARAM(uint32_t(0xC0010001)));
  XEvent event;
  // The search passes over the KeyPress in front and takes the older of the two Expose events, the
  // one with x = 1.
  ASSERT_TRUE(XCheckMaskEvent(display_, ExposureMask, &event));
  EXPECT_EQ(event.type, Expose);
  EXPECT_EQ(event.xexpose.x, 1);
  EXPECT_EQ(TypesOf(DrainEvents(display_)), (std::vector<int>{KeyPress, Expose, KeyRelease}));
}

TEST_F(EventsTest, CheckTypedEventLeavesTheOthersInOrder) {
  XClearArea(display_, window_, 1, 0, 1, 1, True);
  PostMessageW(hwnd_, WM_CLOSE, 0, 0);
  // Puts the close request between the two Expose events, so the search has to take it out of the
  // middle.
  XPending(display_);
  XClearArea(display_, window_, 2, 0, 1, 1, True);
  XEvent event;
  ASSERT_TRUE(XCheckTypedEvent(display_, ClientMessage, &event));
  // The first call must have removed the event, not just copied it.
  EXPECT_FALSE(XCheckTypedEvent(display_, ClientMessage, &event));
  std::vector<XEvent> rest = DrainEvents(display_);
  ASSERT_EQ(rest.size(), 2u);
  EXPECT_EQ(rest[0].xexpose.x, 1);
  EXPECT_EQ(rest[1].xexpose.x, 2);
  // Serials grow in queue order. Less-than is enough here, since the event taken out stood between
  // the two.
  EXPECT_LT(rest[0].xany.serial, rest[1].xany.serial);
}

TEST_F(EventsTest, CheckMaskEventNeverMatchesClientMessages) {
  PostMessageW(hwnd_, WM_CLOSE, 0, 0);
  XEvent event;
  // ClientMessage belongs to no mask bit, so even a mask with all bits set must pass it by and
  // leave it queued for the typed check.
  EXPECT_FALSE(XCheckMaskEvent(display_, ~0, &event));
  EXPECT_TRUE(XCheckTypedEvent(display_, ClientMessage, &event));
}

TEST_F(EventsTest, SyncWithDiscardDropsWhatItsOwnPumpQueued) {
  XClearArea(display_, window_, 0, 0, 1, 1, True);
  PostMessageW(hwnd_, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
  XSync(display_, False);
  // One Expose from XClearArea and one KeyPress that XSync itself read make 2; without discard
  // both stay.
  EXPECT_EQ(XPending(display_), 2);
  PostMessageW(hwnd_, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
  // The second key is still an unread message here. XSync must read messages first and discard
  // afterwards; the other way round, the XPending below would find one event.
  XSync(display_, True);
  EXPECT_EQ(XPending(display_), 0);
}

TEST_F(EventsTest, PeekEventReturnsTheSameSerialTwice) {
  XClearArea(display_, window_, 0, 0, 1, 1, True);
  XClearArea(display_, window_, 0, 0, 2, 2, True);
  XEvent peeked, first, second;
  XPeekEvent(display_, &peeked);
  // Here first holds a second peek; the XNextEvent below fills it again with the same event, this
  // time removed from the queue.
  XPeekEvent(display_, &first);
  EXPECT_EQ(peeked.xany.serial, first.xany.serial);
  XNextEvent(display_, &first);
  XNextEvent(display_, &second);
  EXPECT_EQ(first.xany.serial, peeked.xany.serial);
  EXPECT_EQ(first.xexpose.width, 1);
  // Events queued one after the other get consecutive serials, and peeking uses none up.
  EXPECT_EQ(second.xany.serial, peeked.xany.serial + 1);
}

// The waiting call lets go of the display lock: the other thread takes it
// (through XInternAtom) before it types.
TEST_F(EventsTest, NextEventWaitsUntilAnotherThreadSendsInput) {
  // Makes sure nothing is waiting, so XNextEvent really has to block.
  EXPECT_EQ(XPending(display_), 0);
  std::thread typist([this] {
    // Gives the main thread time to enter XNextEvent. If it is slower than this, the test still
    // passes but the wait is not exercised.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // If the wait kept the lock, this call would block, the key would not be sent and both threads
    // would hang.
    XInternAtom(display_, "EVENTS_TEST_WHILE_WAITING", False);
    xtest::SendKey(VK_ESCAPE, 0x01, false);
  });
  XEvent event;
  XNextEvent(display_, &event);
  typist.join();
  EXPECT_EQ(event.type, KeyPress);
  EXPECT_EQ(event.xkey.keycode, unsigned(VK_ESCAPE));
  // Lets the key go again, so it is not left held down for the tests that follow.
  xtest::SendKey(VK_ESCAPE, 0x01, true);
}

TEST_F(EventsTest, ClearAreaClipsToTheWindowAndExposesAsPassed) {
  xdisplay::DrawableRecord* record = xdisplay::LookupDrawable(window_);
  std::fill_n(record->pixels, 200 * 100, 0xFF0000u);
  // Setting the background paints nothing by itself: the loop below would report a green pixel
  // outside the cleared square.
  XSetWindowBackground(display_, window_, 0x00FF00);
  EXPECT_EQ(XClearArea(display_, window_, -10, -10, 20, 20, True), 1);
  int cleared = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) {
      // The area runs from -10 to 10, and the part inside the window is x 0 to 9 and y 0 to 9,
      // which gives the 100 pixels counted. The Expose still reports the values as passed.
      bool inside = x < 10 && y < 10;
      uint32_t pixel = record->pixels[y * 200 + x];
      cleared += pixel == 0x00FF00;
      if (inside != (pixel == 0x00FF00)) ADD_FAILURE() << x << "," << y;
    }
  EXPECT_EQ(cleared, 100);
  XEvent event;
  ASSERT_TRUE(XCheckTypedEvent(display_, Expose, &event));
  EXPECT_EQ(event.xexpose.x, -10);
  EXPECT_EQ(event.xexpose.y, -10);
  EXPECT_EQ(event.xexpose.width, 20);
  EXPECT_EQ(event.xexpose.height, 20);

  // Sizes that reach past 2^31 count as negative and clear nothing.
  std::fill_n(record->pixels, 200 * 100, 0xFF0000u);
  // A width of 0 clears nothing either.
  EXPECT_EQ(XClearArea(display_, window_, 5, 5, 0, 7, False), 1);
  EXPECT_EQ(XClearArea(display_, window_, 5, 5, 0x80000000u, 7, False), 1);
  // Position and size are both below 2^31, but their sum 0xFFFFFFE0 is not and reads as -32, so
  // the right edge lies left of the window.
  EXPECT_EQ(XClearArea(display_, window_, 0x7FFFFFF0, 0, 0x7FFFFFF0u, 7, False), 1);
  EXPECT_EQ(std::count(record->pixels, record->pixels + 200 * 100, 0xFF0000u), 200 * 100);
  // With False as the last argument no Expose is queued, whatever the size.
  EXPECT_EQ(XPending(display_), 0);
}

TEST_F(EventsTest, ModifierStateFollowsTheMessagesRead) {
  // Caps Lock pressed and released: toggled on, nothing held.
  xtest::TapKey(VK_CAPITAL, 0x3A);
  // The state changes when messages are read, not when input is sent. XSync reads them and drops
  // the events, which this test does not look at.
  XSync(display_, True);
  EXPECT_EQ(xdisplay::ModifierState(), unsigned(LockMask));
  // The second tap switches Caps Lock off again, so LockMask must be missing from the state
  // checked below.
  xtest::TapKey(VK_CAPITAL, 0x3A);
  xtest::SendKey(VK_SHIFT, 0x2A, false);
  xtest::MoveMouse(kClientX + 1, kClientY + 1);
  xtest::SendMouse(MOUSEEVENTF_RIGHTDOWN);
  XSync(display_, True);
  EXPECT_EQ(xdisplay::ModifierState(), unsigned(ShiftMask | Button3Mask));
  // Pins the numeric value: ShiftMask is 1 and Button3Mask is 0x400.
  EXPECT_EQ(xdisplay::ModifierState(), 0x401u);
  xtest::SendMouse(MOUSEEVENTF_RIGHTUP);
  xtest::SendKey(VK_SHIFT, 0x2A, true);
  XSync(display_, True);
  EXPECT_EQ(xdisplay::ModifierState(), 0u);
}

TEST_F(EventsTest, NullOutRecordsTakeNothing) {
  XClearArea(display_, window_, 0, 0, 1, 1, True);
  // A null record gives an error or False before an event is taken, so the one Expose is still
  // there at the end.
  EXPECT_NE(XNextEvent(display_, nullptr), 0);
  EXPECT_NE(XPeekEvent(display_, nullptr), 0);
  EXPECT_FALSE(XCheckTypedEvent(display_, Expose, nullptr));
  EXPECT_FALSE(XCheckMaskEvent(display_, ExposureMask, nullptr));
  EXPECT_EQ(XPending(display_), 1);
}

TEST_F(EventsTest, WindowWithoutRecordStillGivesInputAndCloseEvents) {
  // Creating the window directly with Win32 skips XCreateSimpleWindow, so the window procedure
  // finds no drawable record for it.
  HWND bare = CreateWindowExW(0, L"TavrinXWin32", L"bare", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(bare, nullptr);
  ShowWindow(bare, SW_SHOW);
  // A size without a record has no backing store to change and queues nothing, so the list below
  // has three events for four messages.
  PostMessageW(bare, WM_SIZE, 0, MAKELPARAM(50, 60));
  PostMessageW(bare, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
  PostMessageW(bare, WM_LBUTTONUP, 0, MAKELPARAM(3, 4));
  PostMessageW(bare, WM_CLOSE, 0, 0);
  std::vector<XEvent> events = DrainEvents(display_);
  ASSERT_EQ(TypesOf(events), (std::vector<int>{KeyPress, ButtonRelease, ClientMessage}));
  // Without a record there is no X id to report, so the window is 0.
  for (const XEvent& event : events) EXPECT_EQ(event.xany.window, 0u);
  EXPECT_EQ(Atom(events[2].xclient.data.l[0]), XInternAtom(display_, "WM_DELETE_WINDOW", True));
  EXPECT_EQ(xdisplay::DrawableTable().size(), 2u);  // the root and the fixture's window
  RECT update{};
  EXPECT_FALSE(GetUpdateRect(bare, &update, FALSE));  // painted by default
  DestroyWindow(bare);
}

TEST_F(EventsTest, EventsForAClosedDisplayAreDropped) {
  XCloseDisplay(display_);
  EXPECT_EQ(XPending(nullptr), 0);
  XEvent event;
  EXPECT_FALSE(XCheckTypedEvent(nullptr, Expose, &event));
  // Until here display_ refers to a closed display. Reopening gives the fixture a live one again,
  // and the new queue must start empty.
  display_ = XOpenDisplay(nullptr);
  EXPECT_EQ(XPending(display_), 0);
}

}  // namespace
