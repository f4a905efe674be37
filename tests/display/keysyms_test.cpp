#include "x_window_fixture.h"

#include <thread>

#include "X11/keysym.h"
#include "display/keysyms.h"

namespace {

using xtest::DrainEvents;
using xtest::SendKey;

class KeysymsTest : public xtest::XWindowTest {
 protected:
  void SetUp() override {
    XWindowTest::SetUp();
    window_ = MappedWindow(100, 100, 200, 100, KeyPressMask | KeyReleaseMask);
  }
  Window window_ = 0;
};

struct Key {
  WORD vk;
  WORD scan;
  bool extended;
};
constexpr Key kShift{VK_SHIFT, 0x2A, false};
constexpr Key kCapsLock{VK_CAPITAL, 0x3A, false};

struct KeyCase {
  const char* name;
  std::vector<Key> held;  // pressed before the key and released after it
  bool caps_lock;
  Key key;
  KeySym keysym;
  const char* text;
};

std::string TextOf(XEvent& event, KeySym* keysym) {
  char buffer[32] = {};
  int count = XLookupString(&event.xkey, buffer, sizeof(buffer), keysym, nullptr);
  return std::string(buffer, size_t(count));
}

TEST_F(KeysymsTest, KeysGiveTheirSymbolsAndTexts) {
  const KeyCase cases[] = {
      {"Escape", {}, false, {VK_ESCAPE, 0x01, false}, XK_Escape, "\x1B"},
      {"a", {}, false, {'A', 0x1E, false}, XK_a, "a"},
      {"Shift+A", {kShift}, false, {'A', 0x1E, false}, XK_A, "A"},
      {"Caps A", {}, true, {'A', 0x1E, false}, XK_A, "A"},
      {"Caps Shift+A", {kShift}, true, {'A', 0x1E, false}, XK_a, "a"},
      {"Shift+=", {kShift}, false, {VK_OEM_PLUS, 0x0D, false}, XK_plus, "+"},
      {"=", {}, false, {VK_OEM_PLUS, 0x0D, false}, XK_equal, "="},
      {"keypad +", {}, false, {VK_ADD, 0x4E, false}, XK_KP_Add, "+"},
      {"keypad 7", {}, false, {VK_NUMPAD7, 0x47, false}, XK_KP_7, "7"},
      {"Shift+1", {kShift}, false, {'1', 0x02, false}, '1', "!"},
      {"Return", {}, false, {VK_RETURN, 0x1C, false}, XK_Return, "\r"},
      {"keypad Enter", {}, false, {VK_RETURN, 0x1C, true}, XK_KP_Enter, "\r"},
      {"Tab", {}, false, {VK_TAB, 0x0F, false}, XK_Tab, "\t"},
      {"Shift+Tab", {kShift}, false, {VK_TAB, 0x0F, false}, XK_ISO_Left_Tab, "\t"},
      {"BackSpace", {}, false, {VK_BACK, 0x0E, false}, XK_BackSpace, "\b"},
      {"Left", {}, false, {VK_LEFT, 0x4B, true}, XK_Left, ""},
      {"F11", {}, false, {VK_F11, 0x57, false}, XK_F11, ""},
      {"Shift+[", {kShift}, false, {VK_OEM_4, 0x1A, false}, XK_braceleft, "{"},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.caps_lock) xtest::TapKey(kCapsLock.vk, kCapsLock.scan);
    for (const Key& held : c.held) SendKey(held.vk, held.scan, false, held.extended);
    XSync(display_, True);
    SendKey(c.key.vk, c.key.scan, false, c.key.extended);
    SendKey(c.key.vk, c.key.scan, true, c.key.extended);
    std::vector<XEvent> events = DrainEvents(display_);
    for (const Key& held : c.held) SendKey(held.vk, held.scan, true, held.extended);
    if (c.caps_lock) xtest::TapKey(kCapsLock.vk, kCapsLock.scan);
    XSync(display_, True);

    ASSERT_EQ(xtest::TypesOf(events), (std::vector<int>{KeyPress, KeyRelease}));
    KeySym keysym = 0;
    EXPECT_EQ(TextOf(events[0], &keysym), c.text);
    EXPECT_EQ(keysym, c.keysym);
    EXPECT_EQ(XLookupKeysym(&events[0].xkey, 0), c.keysym);
    EXPECT_EQ(events[0].xkey.keycode, c.key.vk);
    EXPECT_EQ(events[0].xkey.window, window_);
    EXPECT_EQ(events[0].xkey.root, 1u);
    EXPECT_EQ(events[0].xkey.same_screen, 1);
    unsigned modifiers = (c.held.empty() ? 0u : unsigned(ShiftMask)) | (c.caps_lock ? unsigned(LockMask) : 0u);
    EXPECT_EQ(events[0].xkey.state, modifiers);
    // The release has the same symbol and no text.
    keysym = 0;
    EXPECT_EQ(TextOf(events[1], &keysym), "");
    EXPECT_EQ(keysym, c.keysym);
  }
}

TEST_F(KeysymsTest, KeyEventCarriesTheCursorInClientCoordinates) {
  xtest::MoveMouse(100 + xtest::kFrameLeft + 12, 100 + xtest::kFrameTop + 34);
  XSync(display_, True);
  xtest::TapKey(VK_SPACE, 0x39);
  std::vector<XEvent> events = DrainEvents(display_);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].xkey.x, 12);
  EXPECT_EQ(events[0].xkey.y, 34);
  EXPECT_EQ(events[0].xkey.x_root, 0);
  EXPECT_EQ(events[0].xkey.y_root, 0);
}

TEST_F(KeysymsTest, KeysOutsideTheTableQueueNothing) {
  for (Key key : {Key{VK_LWIN, 0x5B, true}, Key{VK_PAUSE, 0x45, false}, Key{VK_APPS, 0x5D, true},
                  Key{VK_NUMLOCK, 0x45, true}}) {
    SCOPED_TRACE(key.vk);
    xtest::TapKey(key.vk, key.scan, key.extended);
    EXPECT_EQ(XPending(display_), 0);
  }
}

TEST_F(KeysymsTest, SystemKeysAreConsumed) {
  // Alt+F4 is a key of the table, so it never reaches the default
  // procedure that would close the window.
  SendKey(VK_MENU, 0x38, false);
  xtest::TapKey(VK_F4, 0x3E);
  SendKey(VK_MENU, 0x38, true);
  std::vector<XEvent> events = DrainEvents(display_);
  EXPECT_EQ(xtest::TypesOf(events), (std::vector<int>{KeyPress, KeyPress, KeyRelease, KeyRelease}));
  EXPECT_EQ(XLookupKeysym(&events[1].xkey, 0), XK_F4);
  EXPECT_EQ(events[1].xkey.state, unsigned(Mod1Mask));
  EXPECT_TRUE(IsWindow(Handle(window_)));
}

TEST(TranslateVirtualKey, TableHoldsExactlyItsKeys) {
  testsupport::ResetWindowing();
  int keys = 0;
  for (WPARAM vk = 0; vk < 256; ++vk) keys += xdisplay::TranslateVirtualKey(vk, 0).has_value();
  EXPECT_EQ(keys, 105);
  EXPECT_FALSE(xdisplay::TranslateVirtualKey(0x1FF, 0).has_value());
  struct Row {
    WPARAM vk;
    KeySym keysym;
  };
  for (Row row : {Row{'0', 0x30}, Row{'9', 0x39}, Row{'Q', 0x71}, Row{VK_NUMPAD0, 0xFFB0}, Row{VK_NUMPAD9, 0xFFB9},
                  Row{VK_F1, 0xFFBE}, Row{VK_F24, 0xFFD5}, Row{VK_MULTIPLY, 0xFFAA}, Row{VK_DIVIDE, 0xFFAF},
                  Row{VK_DECIMAL, 0xFFAE}, Row{VK_SUBTRACT, 0xFFAD}, Row{VK_DELETE, 0xFFFF}, Row{VK_INSERT, 0xFF63},
                  Row{VK_HOME, 0xFF50}, Row{VK_PRIOR, 0xFF55}, Row{VK_NEXT, 0xFF56}, Row{VK_END, 0xFF57},
                  Row{VK_SHIFT, 0xFFE1}, Row{VK_CONTROL, 0xFFE3}, Row{VK_MENU, 0xFFE9}, Row{VK_CAPITAL, 0xFFE5},
                  Row{VK_OEM_1, ';'}, Row{VK_OEM_COMMA, ','}, Row{VK_OEM_MINUS, '-'}, Row{VK_OEM_PERIOD, '.'},
                  Row{VK_OEM_2, '/'}, Row{VK_OEM_3, '`'}, Row{VK_OEM_5, '\\'}, Row{VK_OEM_6, ']'},
                  Row{VK_OEM_7, '\''}}) {
    SCOPED_TRACE(row.vk);
    EXPECT_EQ(xdisplay::TranslateVirtualKey(row.vk, 0), row.keysym);
  }
  EXPECT_EQ(xdisplay::TranslateVirtualKey(VK_RETURN, LPARAM(1) << 24), KeySym(XK_KP_Enter));
}

TEST(XLookupString, CopiesAtMostTheBufferAndNoTerminator) {
  XOpenDisplay(nullptr);
  constexpr uint32_t kSerial = 0x7FFFFF00u;
  xdisplay::KeyTexts().Put(kSerial, "\xC3\xA9");  // two bytes of UTF-8
  xdisplay::KeyTexts().Put(xdisplay::KeysymKey(kSerial), "233");
  XKeyEvent event{};
  event.type = KeyPress;
  event.serial = kSerial;
  char buffer[4] = {'x', 'x', 'x', 'x'};
  KeySym keysym = 0;
  EXPECT_EQ(XLookupString(&event, buffer, 1, &keysym, nullptr), 1);
  EXPECT_EQ(buffer[0], '\xC3');
  EXPECT_EQ(buffer[1], 'x');
  EXPECT_EQ(keysym, 233u);
  EXPECT_EQ(XLookupString(&event, buffer, 4, nullptr, nullptr), 2);
  EXPECT_EQ(buffer[2], 'x');
  EXPECT_EQ(XLookupString(&event, buffer, 0, nullptr, nullptr), 0);
  EXPECT_EQ(XLookupString(&event, buffer, -1, nullptr, nullptr), 0);
  EXPECT_EQ(XLookupString(&event, nullptr, 4, nullptr, nullptr), 0);
  keysym = 5;
  EXPECT_EQ(XLookupString(nullptr, buffer, 4, &keysym, nullptr), 0);
  EXPECT_EQ(keysym, 0u);
  EXPECT_EQ(XLookupKeysym(nullptr, 0), 0u);
  XCloseDisplay(nullptr);
}

TEST_F(KeysymsTest, EventsOfOtherKindsHaveNoKeysym) {
  XClearArea(display_, window_, 0, 0, 1, 1, True);
  XEvent event;
  XNextEvent(display_, &event);
  KeySym keysym = 7;
  char buffer[4];
  EXPECT_EQ(XLookupString(&event.xkey, buffer, 4, &keysym, nullptr), 0);
  EXPECT_EQ(keysym, 0u);
  EXPECT_EQ(XLookupKeysym(&event.xkey, 0), 0u);
}

TEST(KeysymNames, StringToKeysym) {
  struct Row {
    const char* name;
    KeySym keysym;
  };
  for (Row row : {Row{nullptr, 0}, Row{"", 0}, Row{"a", 0x61}, Row{"+", 0x2B}, Row{"\xFF", 0xFF},
                  Row{"space", 0x20}, Row{"Escape", 0xFF1B}, Row{"BackSpace", 0xFF08}, Row{"Page_Down", 0xFF56},
                  Row{"Delete", 0xFFFF}, Row{"escape", 0}, Row{"F11", 0}, Row{"F1", 0}, Row{"plus", 0}}) {
    SCOPED_TRACE(row.name ? row.name : "(null)");
    EXPECT_EQ(XStringToKeysym(row.name), row.keysym);
  }
}

TEST(KeysymNames, KeysymToString) {
  struct Row {
    KeySym keysym;
    const char* name;
  };
  for (Row row : {Row{0x20, " "}, Row{0x41, "A"}, Row{0x7E, "~"}, Row{0xFF08, "BackSpace"}, Row{0xFF09, "Tab"},
                  Row{0xFF0D, "Return"}, Row{0xFF1B, "Escape"}, Row{0xFF50, "Home"}, Row{0xFF51, "Left"},
                  Row{0xFF52, "Up"}, Row{0xFF53, "Right"}, Row{0xFF54, "Down"}, Row{0xFF55, "Page_Up"},
                  Row{0xFF56, "Page_Down"}, Row{0xFF57, "End"}, Row{0xFF63, "Insert"}, Row{0xFFFF, "Delete"},
                  Row{0xFFBE, "F1"}, Row{0xFFC8, "F11"}, Row{0xFFE0, "F35"}, Row{0x00, nullptr},
                  Row{0x1F, nullptr}, Row{0x7F, nullptr}, Row{0xFF07, nullptr}, Row{0xFFE1, nullptr},
                  Row{0xFFAB, nullptr}}) {
    SCOPED_TRACE(row.keysym);
    const char* name = XKeysymToString(row.keysym);
    if (row.name)
      EXPECT_STREQ(name, row.name);
    else
      EXPECT_EQ(name, nullptr);
  }
}

TEST(KeysymNames, EachThreadHasItsOwnResult) {
  const char* mine = XKeysymToString(XK_Escape);
  std::string theirs;
  std::thread other([&] { theirs = XKeysymToString(XK_Tab); });
  other.join();
  EXPECT_STREQ(mine, "Escape");
  EXPECT_EQ(theirs, "Tab");
  // The thread's next call overwrites its buffer.
  const char* again = XKeysymToString(XK_Home);
  EXPECT_EQ(again, mine);
  EXPECT_STREQ(mine, "Home");
}

// A long session: a million key events go through the queue and are read,
// and the store never grows past the entries of the newest events it keeps.
// The key messages are sent straight to the window procedure (under the
// display lock, as the library's own pump would hold it) to keep the test
// quick; the posted path is the one the other tests take.
TEST_F(KeysymsTest, KeyStoreStaysBounded) {
  HWND hwnd = Handle(window_);
  constexpr size_t kBound = 2 * xdisplay::KeyTextStore::kKeptEvents;
  constexpr int kBatch = 1000;
  size_t largest = 0;
  XEvent event{};
  for (int batch = 0; batch < 1000; ++batch) {
    XLockDisplay(display_);
    for (int i = 0; i < kBatch; ++i) SendMessageW(hwnd, i % 2 ? WM_KEYUP : WM_KEYDOWN, VK_F5, 0x003F0001);
    XUnlockDisplay(display_);
    for (int i = 0; i < kBatch; ++i) XNextEvent(display_, &event);
    largest = std::max(largest, xdisplay::KeyTexts().Size());
  }
  EXPECT_LE(largest, kBound);
  EXPECT_EQ(XLookupKeysym(&event.xkey, 0), KeySym(XK_F5));
}

// Events still waiting in the queue keep their entries, however many
// newer key events there are.
TEST_F(KeysymsTest, QueuedEventsKeepTheirEntries) {
  HWND hwnd = Handle(window_);
  PostMessageW(hwnd, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
  constexpr int kMany = 67000;
  static_assert(kMany > int(xdisplay::KeyTextStore::kKeptEvents));
  for (int batch = 0; batch < kMany / 1000; ++batch) {
    for (int i = 0; i < 1000; ++i) PostMessageW(hwnd, WM_KEYUP, VK_F6, LPARAM(uint32_t(0xC0400001)));
    XPending(display_);
  }
  EXPECT_EQ(XPending(display_), kMany + 1);
  XEvent oldest;
  XNextEvent(display_, &oldest);
  KeySym keysym = 0;
  char text[4];
  EXPECT_EQ(XLookupString(&oldest.xkey, text, 4, &keysym, nullptr), 1);
  EXPECT_EQ(text[0], '\x1B');
  EXPECT_EQ(keysym, KeySym(XK_Escape));
  XEvent next;
  XNextEvent(display_, &next);
  EXPECT_EQ(XLookupKeysym(&next.xkey, 0), KeySym(XK_F6));
  XSync(display_, True);
}

}  // namespace

namespace {

// Generated sessions: key events are queued and taken out in every way the
// event calls allow (from the front, from behind others, peeked and put
// back), some left waiting while far more than the store keeps pass them.
// Every key event that comes out of the queue must still have its symbol.
TEST_F(KeysymsTest, EveryKeyEventReadFromTheQueueKeepsItsSymbol) {
  HWND hwnd = Handle(window_);
  uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  auto check = [&](XEvent& event) {
    if (event.type != KeyPress && event.type != KeyRelease) return;
    KeySym expected = event.xkey.keycode == VK_F7 ? KeySym(XK_F7) : KeySym(XK_F8);
    ASSERT_EQ(XLookupKeysym(&event.xkey, 0), expected) << "serial " << event.xany.serial;
  };
  int queued = 0;
  for (int step = 0; step < 200000; ++step) {
    uint32_t choice = next() % 8;
    XEvent event;
    if (choice < 4 || queued < 3) {
      // F7 presses and F8 releases; an Expose now and then.
      XLockDisplay(display_);
      if (choice == 3)
        XClearArea(display_, window_, 0, 0, 1, 1, True);
      else if (next() % 2)
        SendMessageW(hwnd, WM_KEYDOWN, VK_F7, 0x00410001);
      else
        SendMessageW(hwnd, WM_KEYUP, VK_F8, LPARAM(uint32_t(0xC0420001)));
      XUnlockDisplay(display_);
      ++queued;
    } else if (choice == 4 && queued > 3000) {
      XNextEvent(display_, &event);
      check(event);
      --queued;
    } else if (choice == 5) {
      XPeekEvent(display_, &event);
      check(event);
    } else if (choice == 6 && XCheckTypedEvent(display_, KeyRelease, &event)) {
      check(event);
      --queued;
    } else if (choice == 7 && XCheckMaskEvent(display_, KeyPressMask | ExposureMask, &event)) {
      check(event);
      --queued;
    }
    if (HasFatalFailure()) return;
  }
  for (XEvent& event : DrainEvents(display_)) check(event);
  // The session filed more key events than the store keeps, so it dropped
  // entries along the way.
  EXPECT_LE(xdisplay::KeyTexts().Size(), 2 * xdisplay::KeyTextStore::kKeptEvents + 2 * 3000);
}

}  // namespace
