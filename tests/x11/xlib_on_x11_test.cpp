// A small client of the library's own on the X server: what it hears when
// the server resizes its window, and keys from the server against the same
// keys from SendInput.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "x11/x_server.h"

// Last: the X headers define names such as None.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "support/x_events.h"

namespace {

using testsupport::DrainEvents;
using x11_tests::Probe;

class XlibOnX11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr);
    window_ = XCreateSimpleWindow(display_, RootWindow(display_, DefaultScreen(display_)), 0, 0, 200, 120, 1,
                                  BlackPixel(display_, DefaultScreen(display_)), WhitePixel(display_, DefaultScreen(display_)));
    XStoreName(display_, window_, "xlib on x11");
    XSelectInput(display_, window_, KeyPressMask | KeyReleaseMask | StructureNotifyMask | ExposureMask);
    XMapWindow(display_, window_);
    XFlush(display_);
    xid_ = probe_.AwaitWindow("xlib on x11");
    ASSERT_NE(xid_, 0u);
    DrainEvents(display_);
  }
  void TearDown() override {
    if (display_) XCloseDisplay(display_);
  }

  Probe probe_;
  Display* display_ = nullptr;
  Window window_ = 0;
  uint32_t xid_ = 0;
};

TEST_F(XlibOnX11Test, AServerResizeArrivesAsConfigureNotify) {
  probe_.Resize(xid_, 320, 240);
  bool found = false;
  for (const XEvent& event : DrainEvents(display_, std::chrono::milliseconds(500)))
    if (event.type == ConfigureNotify && event.xconfigure.window == window_ && event.xconfigure.width == 320 &&
        event.xconfigure.height == 240)
      found = true;
  EXPECT_TRUE(found);
}

// What a key event says, as a client reads it: type, keycode, state, text.
std::vector<std::string> KeysOf(const std::vector<XEvent>& events) {
  std::vector<std::string> keys;
  for (XEvent event : events) {
    if (event.type != KeyPress && event.type != KeyRelease) continue;
    char text[8] = {};
    KeySym keysym = 0;
    int n = XLookupString(&event.xkey, text, 7, &keysym, nullptr);
    std::string line = event.type == KeyPress ? "press " : "release ";
    line += std::to_string(event.xkey.keycode) + " state " + std::to_string(event.xkey.state) + " text";
    for (int i = 0; i < n; ++i) line.append(" ").append(std::to_string(int(static_cast<unsigned char>(text[i]))));
    keys.push_back(line);
  }
  return keys;
}

struct Stroke {
  WORD vk, scan;
  bool extended, up;
};

TEST_F(XlibOnX11Test, ServerKeysAndSendInputGiveTheSameEvents) {
  constexpr Stroke kShiftDown{VK_SHIFT, 0x2A, false, false}, kShiftUp{VK_SHIFT, 0x2A, false, true};
  auto tap = [](WORD vk, WORD scan, bool extended = false) {
    return std::vector<Stroke>{{vk, scan, extended, false}, {vk, scan, extended, true}};
  };
  struct Case {
    const char* name;
    std::vector<std::string> xdotool;  // after "key", or a command chain of its own
    std::vector<Stroke> strokes;
  };
  std::vector<Stroke> shifted_equal = {kShiftDown};
  for (Stroke s : tap(VK_OEM_PLUS, 0x0D)) shifted_equal.push_back(s);
  shifted_equal.push_back(kShiftUp);
  std::vector<Stroke> caps_a = tap(VK_CAPITAL, 0x3A);
  for (Stroke s : tap('A', 0x1E)) caps_a.push_back(s);
  for (Stroke s : tap(VK_CAPITAL, 0x3A)) caps_a.push_back(s);
  const Case cases[] = {
      {"Shift+=", {"keydown", "shift", "keydown", "equal", "keyup", "equal", "keyup", "shift"}, shifted_equal},
      {"keypad plus", {"KP_Add"}, tap(VK_ADD, 0x4E)},
      {"Escape", {"Escape"}, tap(VK_ESCAPE, 0x01)},
      {"Return", {"Return"}, tap(VK_RETURN, 0x1C)},
      {"Tab", {"Tab"}, tap(VK_TAB, 0x0F)},
      {"a with Caps Lock", {"Caps_Lock", "a", "Caps_Lock"}, caps_a},
      {"F1", {"F1"}, tap(VK_F1, 0x3B)},
  };
  ASSERT_EQ(x11_tests::Xdotool({"windowfocus", "--sync", std::to_string(xid_)}), 0);
  DrainEvents(display_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> arguments;
    if (c.xdotool[0] != "keydown") arguments = {"key", "--clearmodifiers"};
    arguments.insert(arguments.end(), c.xdotool.begin(), c.xdotool.end());
    ASSERT_EQ(x11_tests::Xdotool(arguments), 0);
    std::vector<std::string> through_x = KeysOf(DrainEvents(display_));

    std::vector<INPUT> inputs;
    for (const Stroke& s : c.strokes) {
      INPUT input{};
      input.type = INPUT_KEYBOARD;
      input.ki.wVk = s.vk;
      input.ki.wScan = s.scan;
      input.ki.dwFlags = (s.extended ? KEYEVENTF_EXTENDEDKEY : 0) | (s.up ? KEYEVENTF_KEYUP : 0);
      inputs.push_back(input);
    }
    ASSERT_EQ(SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT)), inputs.size());
    std::vector<std::string> through_send_input = KeysOf(DrainEvents(display_));

    EXPECT_FALSE(through_x.empty());
    EXPECT_EQ(through_x, through_send_input);
  }
}

}  // namespace
