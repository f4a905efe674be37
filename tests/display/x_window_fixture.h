// What the window, event and key tests share: an open display that is
// closed again after each test, input injected the way a user gives it, and
// the screen read back the Win32 way.
#pragma once

// GoogleTest comes before the X headers: their `None` macro would break it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "X11/Xlib.h"
#include "X11/Xutil.h"
#include "display/display.h"
#include "platform/win32.h"
#include "support/dib_canvas.h"
#include "support/windowing_reset.h"

namespace xtest {

// Frame of a WS_OVERLAPPEDWINDOW: the client lies this far in from the
// outer top-left corner.
constexpr int kFrameLeft = 8;
constexpr int kFrameTop = 31;

class XWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetWindowing();
    display_ = XOpenDisplay(nullptr);
  }
  void TearDown() override {
    XCloseDisplay(display_);
    testsupport::ResetWindowing();
  }

  // A mapped window with the given client rectangle (outer frame at x, y),
  // its first events already read and thrown away.
  Window MappedWindow(int x, int y, int width, int height, int32_t mask, uint32_t background = 0xFFFFFF) {
    Window window = XCreateSimpleWindow(display_, 1, x, y, width, height, 1, 0, background);
    XSelectInput(display_, window, mask);
    XMapWindow(display_, window);
    XSync(display_, True);
    return window;
  }

  HWND Handle(Window window) {
    xdisplay::DrawableRecord* record = xdisplay::LookupDrawable(window);
    return record ? record->window : nullptr;
  }

  Display* display_ = nullptr;
};

// Windows hands injected input to the queue a moment later, not within
// SendInput; the test waits for it (a bounded wait: input for a window
// without the focus never comes).
inline void Inject(INPUT& input) {
  SendInput(1, &input, sizeof(INPUT));
}

inline void SendKey(WORD virtual_key, WORD scan_code, bool up, bool extended = false) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtual_key;
  input.ki.wScan = scan_code;
  input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (extended ? KEYEVENTF_EXTENDEDKEY : 0);
  Inject(input);
}

inline void TapKey(WORD virtual_key, WORD scan_code, bool extended = false) {
  SendKey(virtual_key, scan_code, false, extended);
  SendKey(virtual_key, scan_code, true, extended);
}

// Moves the cursor to a screen pixel with an absolute move.
inline void MoveMouse(int x, int y) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  // Rounded up so that the layer's rounding down lands on the pixel.
  input.mi.dx = LONG((int64_t(x) * 65536 + GetSystemMetrics(SM_CXSCREEN) - 1) / GetSystemMetrics(SM_CXSCREEN));
  input.mi.dy = LONG((int64_t(y) * 65536 + GetSystemMetrics(SM_CYSCREEN) - 1) / GetSystemMetrics(SM_CYSCREEN));
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  Inject(input);
}

inline void SendMouse(DWORD flags, DWORD data = 0) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  input.mi.mouseData = data;
  Inject(input);
}

// The window's client area as the screen shows it, row by row.
inline std::vector<uint32_t> ReadScreen(HWND hwnd, int width, int height) {
  testing_support::DibCanvas canvas(width, height);
  canvas.ReadScreen(hwnd);
  return canvas.Words();
}

// A picture as one character per pixel: '#' for `ink`, '.' for anything else.
inline std::string Picture(const std::vector<uint32_t>& pixels, int width, uint32_t ink) {
  std::string picture;
  for (size_t i = 0; i < pixels.size(); ++i) {
    picture += (pixels[i] & 0xFFFFFF) == ink ? '#' : '.';
    if ((i + 1) % size_t(width) == 0) picture += '\n';
  }
  return picture;
}

// Every event now queued, in order.
inline std::vector<XEvent> DrainEvents(Display* display) {
  std::vector<XEvent> events;
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    events.push_back(event);
  }
  return events;
}

inline std::vector<int> TypesOf(const std::vector<XEvent>& events) {
  std::vector<int> types;
  for (const XEvent& event : events) types.push_back(event.type);
  return types;
}

}  // namespace xtest
