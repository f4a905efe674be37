// The event calls beyond the basic queue: the implicit flush, the calls that
// pick an event by window, mask or predicate, putting back, and sending.
#include <chrono>
#include <cstring>
#include <functional>
#ifndef _WIN32
#include <poll.h>
#endif
#include <thread>

#include "x_window_fixture.h"

#include "X11/XKBlib.h"
#include "X11/keysym.h"

namespace {

using xtest::DrainEvents;
using xtest::TypesOf;

// Must differ from the windows' background, or Shown would be true before anything is drawn.
constexpr uint32_t kInk = 0x00FF00;

// Maps two windows that do not overlap, one starting at x 100 and one at 300, so that neither
// hides the other's pixels when the screen is read. Both select exposure and structure events but
// no input.
class EventCallsTest : public xtest::XWindowTest {
 protected:
  void SetUp() override {
    XWindowTest::SetUp();
    window_ = MappedWindow(100, 100, 40, 30, ExposureMask | StructureNotifyMask);
    other_ = MappedWindow(300, 100, 40, 30, ExposureMask | StructureNotifyMask);
  }

  // Draws into the window's backing store only.
  void Draw() {
    GC gc = XCreateGC(display_, window_, 0, nullptr);
    XSetForeground(display_, gc, kInk);
    XFillRectangle(display_, window_, gc, 0, 0, 40, 30);
    XFreeGC(display_, gc);
  }

  // Reads the screen and not the backing store, so it turns true only after a flush has carried
  // the drawing of Draw across.
  bool Shown() { return xtest::ReadScreen(Handle(window_), 1, 1)[0] == kInk; }

  // Puts an event for the window into the queue by sending it. The empty mask delivers it to the
  // window's creator, so key and button events arrive although the windows never selected them.
  void Queue(int type, Window window) {
    XEvent event{};
    event.type = type;
    event.xany.window = window;
    ASSERT_TRUE(XSendEvent(display_, window, False, NoEventMask, &event));
  }

  Window window_ = 0;
  Window other_ = 0;
};

TEST_F(EventCallsTest, LookingForEventsShowsTheDrawingWithoutARequest) {
  XEvent event;
  struct Case {
    const char* call;
    std::function<void(Display*)> run;
    bool flushes;
  };
  // The flag says whether the call flushes. The two XEventsQueued modes that only count or read
  // must leave the drawing unshown, and the checking calls flush when they find nothing.
  const Case cases[] = {
      {"XPending", [](Display* d) { XPending(d); }, true},
      {"XEventsQueued(QueuedAfterFlush)", [](Display* d) { XEventsQueued(d, QueuedAfterFlush); }, true},
      {"XEventsQueued(QueuedAfterReading)", [](Display* d) { XEventsQueued(d, QueuedAfterReading); }, false},
      {"XEventsQueued(QueuedAlready)", [](Display* d) { XEventsQueued(d, QueuedAlready); }, false},
      {"XCheckTypedEvent, nothing found", [&](Display* d) { XCheckTypedEvent(d, KeyPress, &event); }, true},
      {"XCheckMaskEvent, nothing found", [&](Display* d) { XCheckMaskEvent(d, KeyPressMask, &event); }, true},
      {"XCheckWindowEvent, nothing found",
       [&](Display* d) { XCheckWindowEvent(d, window_, KeyPressMask, &event); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // Empties the queue, so that the checking calls really find nothing. The clear and the flush
    // after it then remove the ink of the previous case from the screen.
    XSync(display_, True);
    XClearWindow(display_, window_);
    XFlush(display_);
    ASSERT_FALSE(Shown());
    Draw();
    int32_t requests = display_->request_count;
    c.run(display_);
    EXPECT_EQ(Shown(), c.flushes);
    // The implicit flush is not counted as a request, whereas XFlush itself adds one.
    EXPECT_EQ(display_->request_count, requests);
  }
}

TEST_F(EventCallsTest, BlockingCallsShowTheDrawingBeforeTheyWait) {
  struct Case {
    const char* call;
    std::function<void(Display*, XEvent*)> run;
  };
  const Case cases[] = {
      {"XNextEvent", [](Display* d, XEvent* e) { XNextEvent(d, e); }},
      {"XPeekEvent", [](Display* d, XEvent* e) { XPeekEvent(d, e); }},
      {"XMaskEvent", [](Display* d, XEvent* e) { XMaskEvent(d, KeyPressMask, e); }},
      {"XWindowEvent", [&](Display* d, XEvent* e) { XWindowEvent(d, window_, KeyPressMask, e); }},
      {"XIfEvent",
       [](Display* d, XEvent* e) { XIfEvent(d, e, [](Display*, XEvent*, XPointer) { return True; }, nullptr); }},
  };
  // The typed key has to go to this window, and the other one was mapped last.
  XRaiseWindow(display_, window_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // Drops what the previous case left, such as the press that XPeekEvent does not take out; a
    // leftover event would let the next call return without waiting.
    XSync(display_, True);
    XClearWindow(display_, window_);
    XFlush(display_);
    Draw();
    // The key comes only once the screen shows the drawing (or after two
    // seconds), so the call must have flushed before it waited.
    bool shown_before_the_key = false;
    std::thread typist([&] {
      // The time limit turns a missing flush into a failed check: the key still comes and ends the
      // wait, where otherwise both threads would wait forever.
      auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(2);
      while (!(shown_before_the_key = Shown()) && std::chrono::steady_clock::now() < give_up)
        std::this_thread::yield();
      xtest::TapKey('A', 0x1E);
    });
    XEvent event{};
    c.run(display_, &event);
    // The flag is written by the typist, so it may be read only after the join.
    typist.join();
    EXPECT_TRUE(shown_before_the_key);
    EXPECT_EQ(event.type, KeyPress);
    EXPECT_EQ(event.xany.window, window_);
  }
}

TEST_F(EventCallsTest, WindowAndMaskPickTheirEventAndLeaveTheRest) {
  Queue(KeyPress, other_);
  Queue(Expose, other_);
  Queue(ButtonPress, window_);
  Queue(Expose, window_);
  Queue(ClientMessage, window_);
  XEvent event;
  // A key press is queued, but for the other window; window and mask must both match.
  EXPECT_FALSE(XCheckWindowEvent(display_, window_, KeyPressMask, &event));
  ASSERT_TRUE(XCheckWindowEvent(display_, window_, ExposureMask | ButtonPressMask, &event));
  // Both the button press and the exposure match, and the earlier one in the queue is taken.
  EXPECT_EQ(event.type, ButtonPress);
  ASSERT_TRUE(XCheckTypedWindowEvent(display_, other_, Expose, &event));
  EXPECT_EQ(event.xany.window, other_);
  // The blocking form returns at once here, because a matching event is already queued.
  XWindowEvent(display_, window_, ExposureMask, &event);
  EXPECT_EQ(event.xany.window, window_);
  EXPECT_EQ(event.type, Expose);
  // A client message answers to no mask.
  XMaskEvent(display_, KeyPressMask | NoEventMask, &event);
  EXPECT_EQ(event.type, KeyPress);
  // Even with every mask bit set the client message is passed over, so it is the one event left at
  // the end.
  EXPECT_FALSE(XCheckMaskEvent(display_, ~0, &event));
  EXPECT_EQ(TypesOf(DrainEvents(display_)), std::vector<int>({ClientMessage}));
}

// The argument is the address of a Window, not its number, so the variable must live as long as
// the call.
Bool IsWindowOf(Display*, XEvent* event, XPointer window) {
  return event->xany.window == *reinterpret_cast<Window*>(window);
}

TEST_F(EventCallsTest, PredicatesSeeTheQueueInOrder) {
  Queue(KeyPress, other_);
  Queue(KeyRelease, window_);
  Queue(ButtonPress, window_);
  XEvent event;
  XPointer arg = reinterpret_cast<XPointer>(&window_);
  XPeekIfEvent(display_, &event, IsWindowOf, arg);
  EXPECT_EQ(event.type, KeyRelease);
  // The serial identifies the event: the peek left it in the queue, and XIfEvent then takes that
  // very one.
  uint32_t peeked = event.xany.serial;
  XIfEvent(display_, &event, IsWindowOf, arg);
  EXPECT_EQ(event.xany.serial, peeked);
  ASSERT_TRUE(XCheckIfEvent(display_, &event, IsWindowOf, arg));
  EXPECT_EQ(event.type, ButtonPress);
  EXPECT_FALSE(XCheckIfEvent(display_, &event, IsWindowOf, arg));
  // What remains is the key press for the other window, which stood at the head and was skipped
  // each time.
  EXPECT_EQ(XEventsQueued(display_, QueuedAlready), 1);
}

TEST_F(EventCallsTest, PutBackEventComesOutFirst) {
  Queue(KeyPress, window_);
  Queue(ButtonPress, window_);
  XEvent taken;
  XNextEvent(display_, &taken);
  XPutBackEvent(display_, &taken);
  XEvent again;
  XNextEvent(display_, &again);
  EXPECT_EQ(again.type, KeyPress);
  // Putting back keeps the serial, so it is the same event and not a newly numbered one.
  EXPECT_EQ(again.xany.serial, taken.xany.serial);
  EXPECT_EQ(XPending(display_), 1);
}

TEST_F(EventCallsTest, SentEventsAreMarkedAndFollowTheSelection) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window_;
  event.xclient.format = 32;
  event.xclient.data.l[0] = 7;
  // An empty mask reaches the window's creator; a selected mask, or any
  // input mask, reaches it too; an unselected mask reaches nobody.
  EXPECT_TRUE(XSendEvent(display_, window_, False, NoEventMask, &event));
  EXPECT_TRUE(XSendEvent(display_, window_, False, ExposureMask, &event));
  EXPECT_TRUE(XSendEvent(display_, window_, False, KeyPressMask, &event));
  // Reports success although nobody receives the event: four sends succeed, but three events
  // arrive.
  EXPECT_TRUE(XSendEvent(display_, window_, False, FocusChangeMask, &event));
  std::vector<XEvent> events = DrainEvents(display_);
  ASSERT_EQ(events.size(), 3u);
  for (const XEvent& sent : events) {
    EXPECT_EQ(sent.xany.send_event, True);
    EXPECT_EQ(sent.xany.display, display_);
    EXPECT_EQ(sent.xclient.data.l[0], 7);
  }
  EXPECT_LT(events[0].xany.serial, events[1].xany.serial);

  EXPECT_FALSE(XSendEvent(display_, 999, False, NoEventMask, &event));
  XDestroyWindow(display_, other_);
  // The destroyed window had selected structure events, so its notifications are dropped here; the
  // final count then speaks only of the refused sends.
  XSync(display_, True);
  EXPECT_FALSE(XSendEvent(display_, other_, False, NoEventMask, &event));
  EXPECT_FALSE(XSendEvent(display_, window_, False, NoEventMask, nullptr));
  EXPECT_EQ(XPending(display_), 0);
}

TEST_F(EventCallsTest, SendingToThePointerWindowReachesTheWindowUnderIt) {
  // A point 5 pixels inside the client area, reached by adding the frame to the window's position.
  SetCursorPos(100 + xtest::kFrameLeft + 5, 100 + xtest::kFrameTop + 5);
  // Discards the events that the pointer's move caused, so that the sent one is alone in the
  // queue.
  XSync(display_, True);
  XEvent event{};
  event.type = ButtonPress;
  ASSERT_TRUE(XSendEvent(display_, PointerWindow, False, NoEventMask, &event));
  ASSERT_EQ(XPending(display_), 1);
  XNextEvent(display_, &event);
  EXPECT_EQ(event.xany.send_event, True);
  EXPECT_EQ(event.xany.window, 0u);  // as the sender filled it
}

TEST_F(EventCallsTest, SentKeysReadTheirSymbolAndTextFromKeycodeAndState) {
  struct Case {
    KeySym keysym;
    unsigned int state;
    KeySym expected;
    const char* text;
  };
  const Case cases[] = {
      {XK_a, 0, XK_a, "a"},          {XK_a, ShiftMask, XK_A, "A"},   {XK_a, LockMask, XK_A, "A"},
      {XK_Escape, 0, XK_Escape, "\x1b"}, {XK_equal, ShiftMask, XK_plus, "+"}, {XK_a, ControlMask, XK_a, "\x01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keysym);
    XEvent event{};
    event.xkey.type = KeyPress;
    event.xkey.window = window_;
    // Only keycode and state are filled in, so the symbol has to be worked out from them: the key
    // of XK_equal with Shift reads as plus.
    event.xkey.keycode = XKeysymToKeycode(display_, c.keysym);
    event.xkey.state = c.state;
    XSendEvent(display_, window_, True, KeyPressMask, &event);
    event.xkey.type = KeyRelease;
    XSendEvent(display_, window_, True, KeyReleaseMask, &event);
    XEvent press, release;
    XNextEvent(display_, &press);
    XNextEvent(display_, &release);
    // Zeroed because XLookupString does not end the text with a null, which the string comparison
    // needs.
    char text[8] = {};
    KeySym keysym = 0;
    EXPECT_EQ(XLookupString(&press.xkey, text, sizeof(text), &keysym, nullptr), int(strlen(c.text)));
    // Control changes the text but not the symbol: 'a' is 0x61, and its low five bits give the
    // byte 1, while the keysym stays XK_a.
    EXPECT_STREQ(text, c.text);
    EXPECT_EQ(keysym, c.expected);
    // A release yields its symbol but no text.
    EXPECT_EQ(XLookupString(&release.xkey, text, sizeof(text), &keysym, nullptr), 0);
    EXPECT_EQ(keysym, c.expected);
  }
}

#ifndef _WIN32
TEST_F(EventCallsTest, TheConnectionNumberIsReadableWhileInputWaits) {
  int fd = ConnectionNumber(display_);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(XConnectionNumber(display_), fd);
  XRaiseWindow(display_, window_);
  XSync(display_, True);
  // Reads what is still waiting, since the descriptor stays readable until then.
  XPending(display_);
  pollfd ready{fd, POLLIN, 0};
  EXPECT_EQ(poll(&ready, 1, 0), 0) << "quiet once everything is read";
  std::thread typist([] {
    // Gives the main thread time to enter the wait, so that the key has to wake it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    xtest::TapKey('A', 0x1E);
  });
  EXPECT_EQ(poll(&ready, 1, 5000), 1) << "a key from another thread wakes a wait on it";
  typist.join();
  EXPECT_GT(XPending(display_), 0);
  // Once the key's events are read and dropped, the descriptor must fall quiet again, or a loop
  // polling it would spin.
  XSync(display_, True);
  XPending(display_);
  EXPECT_EQ(poll(&ready, 1, 0), 0);
}
#endif

TEST(KeyboardMapping, KeycodesAreVirtualKeysListingPlainAndShiftedSymbols) {
  Display* display = XOpenDisplay(nullptr);
  EXPECT_EQ(XKeysymToKeycode(display, XK_Escape), VK_ESCAPE);
  // Both cases of a letter lead to one key, which lists the small letter at index 0 and the
  // capital at index 1.
  EXPECT_EQ(XKeysymToKeycode(display, XK_a), 'A');
  EXPECT_EQ(XKeysymToKeycode(display, XK_A), 'A');
  EXPECT_EQ(XKeysymToKeycode(display, XK_plus), VK_OEM_PLUS);
  EXPECT_EQ(XKeysymToKeycode(display, XK_KP_Add), VK_ADD);
  EXPECT_EQ(XKeysymToKeycode(display, NoSymbol), 0);
  EXPECT_EQ(XKeysymToKeycode(display, 0x20AC), 0);  // no key gives the euro sign
  EXPECT_EQ(XKeycodeToKeysym(display, 'A', 0), KeySym(XK_a));
  EXPECT_EQ(XKeycodeToKeysym(display, 'A', 1), KeySym(XK_A));
  // A key without a shifted symbol of its own lists none, rather than repeating the plain one.
  EXPECT_EQ(XKeycodeToKeysym(display, VK_ESCAPE, 1), KeySym(NoSymbol));
  EXPECT_EQ(XKeycodeToKeysym(display, 'A', 2), KeySym(NoSymbol));
  EXPECT_EQ(XkbKeycodeToKeysym(display, VK_OEM_1, 0, 1), KeySym(XK_colon));
  // The third argument is the group and the fourth the shift level; only group 0 has symbols here.
  EXPECT_EQ(XkbKeycodeToKeysym(display, VK_OEM_1, 1, 0), KeySym(NoSymbol));

  int min = 0, max = 0, per = 0;
  XDisplayKeycodes(display, &min, &max);
  KeySym* mapping = XGetKeyboardMapping(display, KeyCode(min), max - min + 1, &per);
  ASSERT_NE(mapping, nullptr);
  ASSERT_EQ(per, 2);
  int keys = 0;
  for (int keycode = min; keycode <= max; ++keycode) {
    for (int index = 0; index < per; ++index) {
      // Each key takes per entries in a row: with 2 per key, the shifted symbol of the fourth key
      // is at 3 * 2 + 1 = 7.
      KeySym keysym = mapping[(keycode - min) * per + index];
      EXPECT_EQ(keysym, XKeycodeToKeysym(display, KeyCode(keycode), index));
      if (keysym != NoSymbol && index == 0) ++keys;
      // Every listed symbol leads back to a key that lists it.
      if (keysym != NoSymbol) {
        KeyCode back = XKeysymToKeycode(display, keysym);
        // Two keys may list the same symbol, so the way back need not end at the same keycode,
        // only at one that lists the symbol.
        EXPECT_TRUE(XKeycodeToKeysym(display, back, 0) == keysym || XKeycodeToKeysym(display, back, 1) == keysym);
      }
    }
  }
  // Counts the keys with a plain symbol, so adding or dropping a key in the mapping changes this
  // number.
  EXPECT_EQ(keys, 105);
  XFree(mapping);
  EXPECT_EQ(XGetKeyboardMapping(display, KeyCode(min - 1), 1, &per), nullptr);
  // A range that runs one key past the end is refused as a whole, not cut short; so are a start
  // below the minimum and a count of 0.
  EXPECT_EQ(XGetKeyboardMapping(display, KeyCode(max), 2, &per), nullptr);
  EXPECT_EQ(XGetKeyboardMapping(display, KeyCode(min), 0, &per), nullptr);

  Bool supported = False;
  EXPECT_TRUE(XkbSetDetectableAutoRepeat(display, True, &supported));
  EXPECT_TRUE(supported);
  XCloseDisplay(display);
}

}  // namespace
